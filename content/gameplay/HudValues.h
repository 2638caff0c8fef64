#pragma once
#include "platform/core/Math.h"

// The values a designer sets for the gameplay HUD and the tutorial pop-ups, in one place.
namespace content::hud {

// Fish a revive costs, taken from the player's stored total. About four good runs' catch.
inline constexpr int kRevivePrice = 20;

// Colours of the HUD's text.
inline constexpr engine::Color kSnow{0.96f, 0.98f, 1, 1};
inline constexpr engine::Color kIce{0.62f, 0.86f, 1, 1};
inline constexpr engine::Color kGold{1, 0.84f, 0.3f, 1};
inline constexpr engine::Color kOrange{1, 0.6f, 0.18f, 1};
inline constexpr engine::Color kInk{0.05f, 0.14f, 0.26f, 1};

// The level bar, in reference-screen pixels: its size, and where the small penguins land on it
// and leave it (inset from its ends, past the level badges).
inline constexpr engine::Vec2 kBarSize{620, 80};
inline constexpr float kBarInset = 96;
// The small penguins: drawn size on the bar, and the size they start at where they were rescued.
inline constexpr float kMiniPenguinScale = 0.8f;
inline constexpr float kMiniPenguinStartScale = 0.4f;
// Landed penguins kept for reuse per look (a level can end with a few on the bar at once),
// and how many of each are built before play.
inline constexpr int kMiniPenguinsKept = 3;
inline constexpr int kMiniPenguinsReady = 2;
// The fish counter's sparks, in the world at the counter's corner of the screen, drawn over the
// doors.
inline constexpr engine::Vec2 kCurrencyBurstAt{2.1f, 4.25f};
inline constexpr int kCurrencyBurstLayer = 30;
// The tutorial scene's canvas draws over the gameplay HUD.
inline constexpr int kTutorialCanvasOrder = 10;

}  // namespace content::hud
