/*
 * Copies a preset's values onto a particle system, loading the texture by its address on the way.
 */
#include "content/kit/ParticlePreset.h"

#include "platform/assets/AssetCatalogue.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"

namespace content {

void ParticlePreset::ApplyTo(engine::ParticleSystem& system, engine::AssetCatalogue& assets) const {
    if (!texture.empty())
        if (auto sprite = assets.Load<engine::Sprite>(texture)) system.texture = sprite->texture;
    system.startColor = color;
    system.startLifetime = lifetime;
    system.startSpeed = speed;
    system.startSize = size;
    system.emissionRate = rate;
    // maxParticles is not copied here: it is a constructor argument of the system, so
    // SceneKit::AddParticles passes it before calling this.
    system.burstCount = burst;
    system.spreadAngle = spreadAngle;
    system.radius = radius;
    system.gravity = gravity;
    system.loop = loop;
    system.duration = duration;
    system.destroyWhenDone = destroyWhenDone;
}

}  // namespace content
