#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {
class AssetCatalogue;
class ParticleSystem;
}  // namespace engine

namespace content {

// The settings of a particle effect as an editor would hold them: one value per line, named
// presets below, so two effects that look alike share one definition.
struct ParticlePreset {
    int maxParticles = 64;
    std::string texture;  // sprite address; empty for plain squares
    engine::Color color;
    float lifetime = 1;
    float speed = 2;
    float size = 0.2f;
    float rate = 10;  // per second of game time
    int burst = 0;    // emitted at once by every Play
    float spreadAngle = 30;
    float radius = 0;
    engine::Vec2 gravity{};
    bool loop = true;
    float duration = 5;
    bool destroyWhenDone = false;

    // Sets the system's values (the texture from the catalogue; a missing one is named on the
    // log and the particles are drawn plain).
    void ApplyTo(engine::ParticleSystem& system, engine::AssetCatalogue& assets) const;
};

namespace presets {
// Snow drifting down through the shaft (point the emitter down).
inline const ParticlePreset kSnowfall{.maxParticles = 160, .texture = "effects/snowflake",
                                      .color = {1, 1, 1, 0.85f}, .lifetime = 9, .speed = 1.6f,
                                      .size = 0.16f, .rate = 14, .spreadAngle = 40, .radius = 4.2f};
// Sparks rising from the lava.
inline const ParticlePreset kLavaSparks{.maxParticles = 96, .texture = "effects/spark",
                                        .color = {1, 0.62f, 0.2f, 1}, .lifetime = 2.2f, .speed = 4,
                                        .size = 0.22f, .rate = 24, .spreadAngle = 25, .radius = 0.4f,
                                        .gravity = {0, -1.2f}};
}  // namespace presets

}  // namespace content
