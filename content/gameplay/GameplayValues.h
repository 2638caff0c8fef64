#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/kit/ParticlePreset.h"
#include "platform/core/Math.h"

// The values a level designer sets for the gameplay scene, in one place.
namespace content::gameplay {

// Skins of the shop; each has its own killers and mid-walls.
inline constexpr int kSkinCount = 6;

// World: the camera shows 10 units of height; the ice strip's width sets the resting lines
// (a sixth of it in from each screen edge).
inline constexpr float kCameraSize = 5;
inline constexpr float kIceStripWidth = 1.2f;
inline constexpr float kScreenDepth = 10;

// The penguin. Its collider is 0.8 wide, so the two resting lines are about 4.6 units apart:
// at 18 units per second a crossing takes a quarter of a second.
inline constexpr float kJumpSpeed = 18;
// Full size 1: melting at twice this rate takes (1 - 0.01) / 0.33 = 3 seconds on the lava side;
// regrowing from nothing on the ice side takes 6.
inline constexpr float kSizeChangeSpeed = 0.165f;
inline constexpr float kPenguinScale = 1;
inline constexpr float kPenguinColliderWidth = 0.8f;
inline constexpr float kPenguinColliderHeight = 0.9f;

// Near misses needed before each rise of the bonus value (1, then 2 from the 4th, 3 from the
// 9th, 4 from the 16th, 5 from the 26th).
inline const std::vector<int32_t> kBonusThresholds{3, 8, 15, 25};
// The best score is the run's score unscaled.
inline constexpr float kScoreFactor = 1;

// Scene pools: enough copies that the rotation never takes one still in view at the fastest
// stream (fish every ~0.8 s for 11 s; a penguin every 4 s; labels and flying fish last 0.5 s).
inline constexpr int32_t kFrozenFishPool = 8;
inline constexpr int32_t kPenguinPool = 3;
inline constexpr int32_t kFishPool = 6;
inline constexpr int32_t kFloatingTextPool = 6;
// Finished copies kept for reuse, so that a run at full pace allocates nothing once stocked:
// of each effect (bursts last under a second, and several walls can break in one), and of the
// power-up (one every 17 s or more, on screen about a second).
inline constexpr int kEffectsKept = 4;
inline constexpr int kEffectsReady = 2;  // of the breaks, built before play
inline constexpr int kPowerupsKept = 2;

// Physics layers.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kKillerLayer = 9;
inline constexpr int kWallLayer = 10;
inline constexpr int kPickupLayer = 11;

// Sorting layers, back to front.
inline constexpr int kBackgroundSort = -10;
inline constexpr int kWallSort = 0;
inline constexpr int kHazardSort = 5;
inline constexpr int kPlayerSort = 6;
inline constexpr int kEffectSort = 8;
inline constexpr int kLabelSort = 9;
inline constexpr int kDoorSort = 20;

// Clip volumes (factors on the effects channel).
inline constexpr float kJumpVolume = 1;

// --- effects -----------------------------------------------------------------------------

// A one-shot burst that removes its object when its last particle has gone.
inline ParticlePreset Burst(std::string texture, engine::Color color, int count, float lifetime, float speed, float size,
                            engine::Vec2 gravity, float radius) {
    return {.maxParticles = count + 4, .texture = std::move(texture), .color = color, .lifetime = lifetime,
            .speed = speed, .size = size, .rate = 0, .burst = count, .spreadAngle = 360, .radius = radius,
            .gravity = gravity, .loop = false, .duration = 0.05f, .destroyWhenDone = true};
}
// A steady stream, started and stopped by its owner.
inline ParticlePreset Stream(std::string texture, engine::Color color, float rate, float lifetime, float speed,
                             float size, float spread, engine::Vec2 gravity, float radius) {
    return {.maxParticles = 48, .texture = std::move(texture), .color = color, .lifetime = lifetime, .speed = speed,
            .size = size, .rate = rate, .spreadAngle = spread, .radius = radius, .gravity = gravity};
}

// The penguin dies half a unit above the bottom of the screen: its shards fly up and fall back.
inline ParticlePreset Upward(ParticlePreset preset, float spreadAngle) {
    preset.spreadAngle = spreadAngle;
    return preset;
}
inline const ParticlePreset kDeathShards =
    Upward(Burst("effects/shard", {0.75f, 0.9f, 1, 1}, 30, 1.1f, 6.5f, 0.3f, {0, -9}, 0.2f), 150);
inline const ParticlePreset kDeathPuff =
    Upward(Burst("effects/particle_soft", {1, 1, 1, 0.8f}, 12, 0.9f, 1.6f, 0.8f, {0, 0.5f}, 0.3f), 200);
inline const ParticlePreset kObstacleBreak = Burst("effects/shard", {0.7f, 0.9f, 1, 1}, 18, 0.7f, 4.5f, 0.24f, {0, -5}, 0.3f);
inline const ParticlePreset kWallBreak = Burst("effects/shard", {0.9f, 0.97f, 1, 1}, 22, 0.8f, 4.0f, 0.22f, {0, -5}, 0.6f);
inline const ParticlePreset kPickupBurst = Burst("effects/spark", {1, 0.9f, 0.35f, 1}, 24, 0.7f, 4.0f, 0.22f, {0, 0}, 0.2f);
inline const ParticlePreset kDoorSnow = Burst("effects/snowflake", {1, 1, 1, 0.9f}, 40, 1.1f, 3.0f, 0.2f, {0, -1}, 1.5f);
inline const ParticlePreset kRescueBurst = Burst("effects/snowflake", {0.85f, 0.95f, 1, 1}, 16, 0.6f, 3.0f, 0.18f, {0, 0}, 0.2f);
inline const ParticlePreset kHighScoreBurst = Burst("effects/spark", {1, 0.85f, 0.25f, 1}, 40, 1.2f, 5.0f, 0.25f, {0, -3}, 0.4f);

// --- templates: the values an editor sets on each ---------------------------------------

struct PenguinValues {
    float scale = kPenguinScale;
    float jumpSpeed = kJumpSpeed;
    float sizeChangeSpeed = kSizeChangeSpeed;
    engine::Vec2 collider{kPenguinColliderWidth, kPenguinColliderHeight};
    // The skeleton stands on its feet at its origin, near the collider's foot. The penguin
    // rests half a unit above the bottom of the screen, so the drawing keeps within about 0.4
    // below its centre, push-off and tilt included: its feet stay clear of the edge.
    std::string skeleton = "skeletons/penguin";
    engine::Vec2 skinAt{0, -0.34f};
    float skinScale = 0.86f;
    // The fireball of the lava mode, its flame's foot kept on the screen too.
    std::string fireball = "effects/fireball";
    engine::Vec2 fireballAt{0, 0.1f};
    float fireballScale = 0.8f;
    engine::Vec2 iceEffectAt{0, -0.4f}, lavaEffectAt{0.3f, -0.3f}, trailAt{0, -0.2f};
    ParticlePreset iceEffect = Stream("effects/snowflake", {0.85f, 0.95f, 1, 0.9f}, 10, 0.6f, 1.2f, 0.12f, 70, {0, -1}, 0.3f);
    ParticlePreset lavaEffect = Stream("effects/spark", {1, 0.55f, 0.15f, 1}, 22, 0.5f, 1.6f, 0.14f, 60, {0, 1.5f}, 0.3f);
    ParticlePreset trail = Stream("effects/particle_soft", {0.8f, 0.92f, 1, 0.55f}, 30, 0.25f, 0.3f, 0.35f, 40, {0, 0}, 0.2f);
    ParticlePreset fireTrail = Stream("effects/spark", {1, 0.45f, 0.1f, 1}, 60, 0.45f, 2.5f, 0.3f, 50, {0, 3}, 0.3f);
};

struct KillerValues {
    std::string sprite;
    engine::Vec2 collider{1, 1};
};

struct WallValues {
    std::string sprite;
    // Drawn at this many pixels a unit and narrowed, so it leaves room beside it; taller than
    // the penguin, so one of its two probes always finds a wall level with it.
    float pixelsPerUnit = 120;
    float widthScale = 0.65f;
    engine::Vec2 colliderFraction{0.95f, 0.9f};
};

struct PowerupValues {
    std::string sprite = "pickups/powerup";
    // Drawn large and scaled down, so the pulse between 0.23 and 0.28 shows it at about one unit.
    float pixelsPerUnit = 50;
    float scale = 0.23f;
    engine::Vec2 collider{3.4f, 3.4f};
};

struct FrozenFishValues {
    std::string sprite = "pickups/frozen_fish";
    engine::Vec2 collider{0.8f, 0.8f};
};

struct TrappedPenguinValues {
    std::string skeleton = "skeletons/trapped_penguin";
    engine::Vec2 collider{0.9f, 0.9f};
    engine::Vec2 bodyAt{0, -0.45f};
    float bodyScale = 0.85f;
    std::string fish = "pickups/fish";
    engine::Vec2 fishAt{0.35f, 0.35f};
    float fishScale = 0.5f;
    std::vector<std::string> animations{"shiver", "help", "knock", "doze"};
    // How far the drawing reaches either side of the object's centre, arms and fish included.
    float drawnHalfWidth = 0.5f;
};

struct FlyingFishValues {
    std::string sprite = "pickups/fish";
    float scale = 0.6f;
};

struct MiniPenguinValues {
    std::string sprite = "rescue/mini_penguin";
    engine::Vec2 size{70, 70};
    float scale = 0.4f;
};

}  // namespace content::gameplay
