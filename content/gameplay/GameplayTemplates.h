#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/object/Ref.h"
#include "platform/object/Template.h"

namespace engine {
class ParticleSystem;
}

// The templates of the gameplay scene: what comes down the shaft, the penguin and the effects.
namespace content::gameplay {

// Lets the catalogue hand out templates: a manifest entry of type "template" names its
// "kind" ("killer" or "wall") and its "sprite".
void RegisterTemplateAssetType();
// The catalogue entries of the killer and mid-wall templates of every skin, as manifest text.
std::string TemplateManifest();

engine::Template PlayerTemplate();
engine::Template KillerTemplate(const std::string& name, const std::string& sprite);
engine::Template WallTemplate(const std::string& name, const std::string& sprite);
engine::Template PowerupTemplate();
engine::Template FrozenFishTemplate();
// The rescue effects live in the scene, so they go on after the penguin has left play.
engine::Template TrappedPenguinTemplate(engine::Ref<engine::ParticleSystem> rescueEffect,
                                        engine::Ref<engine::ParticleSystem> fishEffect);
engine::Template FlyingFishTemplate();
engine::Template FloatingTextTemplate();
engine::Template MiniPenguinTemplate();

// One-shot effects that remove themselves when done.
engine::Template DeathEffect();
engine::Template ObstacleBreakEffect();
engine::Template WallBreakEffect();
engine::Template PickupEffect();
engine::Template DoorEffect();
engine::Template RescueEffect();
engine::Template HighScoreEffect();

}  // namespace content::gameplay
