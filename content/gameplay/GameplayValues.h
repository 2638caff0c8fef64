#pragma once
#include <cstdint>
#include <vector>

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

}  // namespace content::gameplay
