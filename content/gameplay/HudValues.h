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
inline constexpr int kMiniPenguinsKept = 8;
inline constexpr int kMiniPenguinsReady = 4;
// The fish counter's sparks, in the world at the counter's corner of the screen, drawn over the
// doors.
inline constexpr engine::Vec2 kCurrencyBurstAt{2.1f, 4.25f};
inline constexpr int kCurrencyBurstLayer = 30;
// The tutorial scene's canvas draws over the gameplay HUD.
inline constexpr int kTutorialCanvasOrder = 10;

// The rim around the HUD's text over the play field (white ice and bright lava scroll behind
// it): dark ink, wide enough to hold 4.5:1 at the text's edge on either. Canvas units.
inline constexpr engine::Color kTextRim{0.02f, 0.06f, 0.14f, 0.92f};
inline constexpr float kScoreRim = 9;
inline constexpr float kLabelRim = 5;
// The replay badge's dot, the colour of a recording light.
inline constexpr engine::Color kReplayRed{0.95f, 0.25f, 0.22f, 1};

// The end page, centre-relative reference-screen pixels. The revive offer, the one control that
// costs fish, sits in the top third, away from the lower two thirds where the player taps in a
// run; home and restart take the bottom of the card.
inline constexpr engine::Vec2 kEndCardSize{800, 1240};
inline constexpr engine::Vec2 kEndCardAt{0, 120};
inline constexpr engine::Vec2 kReviveAt{0, 500};
inline constexpr engine::Vec2 kReviveSize{560, 190};
inline constexpr float kScoreCaptionY = 330;
inline constexpr float kFinalScoreY = 220;
inline constexpr float kBestCaptionY = 100;
inline constexpr float kBestScoreY = 10;
inline constexpr float kEndButtonsY = -250;  // their captions clear of the card's inner rim
// Its entrance, real seconds: a beat for the hit to be seen, then the page fades in, growing from
// kEndPageStartScale and rising kEndPageRise canvas units into place. Its controls take presses
// only once it is in.
inline constexpr float kEndPageDelay = 0.12f;
inline constexpr float kEndPageEntrance = 0.4f;
inline constexpr float kEndPageStartScale = 0.86f;
inline constexpr float kEndPageRise = 110;

// What a death shows before the page: the picture holds (real seconds), the view shakes (real
// seconds, world units at the start), and the mark on the killer or the melt.
inline constexpr float kDeathHold = 0.1f;
inline constexpr float kDeathShake = 0.25f;
inline constexpr float kDeathShakeAmplitude = 0.05f;
inline constexpr float kDeathMarkSeconds = 0.9f;
inline constexpr int kDeathMarkFlashes = 3;
inline constexpr float kDeathMarkRim = 0.07f;
// The glow behind the mark, world units across, for a killer and for a melt.
inline constexpr float kKillerGlowSize = 2.4f;
inline constexpr float kMeltGlowSize = 3.2f;

}  // namespace content::hud
