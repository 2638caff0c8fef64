#pragma once
#include "platform/core/Math.h"

namespace engine {

// The part of the window the game draws in. The play area keeps a portrait aspect (width over
// height) between kMinAspect and kMaxAspect; the rest of the window shows bars. Rectangles are
// in output pixels with the origin at the window's top-left corner, y down (SDL's convention).
struct PlayArea {
    static constexpr float kMinAspect = 9.0f / 21.0f;
    static constexpr float kMaxAspect = 3.0f / 4.0f;

    // Bands along the output's sides that a phone keeps for itself (the home bar, rounded
    // corners, a cut-out), in output pixels.
    struct Insets {
        int top = 0, right = 0, bottom = 0, left = 0;
    };

    int x = 0, y = 0, width = 1, height = 1;
    // The part of the output the world is drawn in: the play area grown over the insets it was
    // kept out of, so the shaft runs on under a home bar while the penguin, the HUD and every
    // control stay inside the safe part. A width of 0 means the play area itself.
    int bleedX = 0, bleedY = 0, bleedWidth = 0, bleedHeight = 0;
    struct Box {
        int x, y, width, height;
    };
    Box Bleed() const {
        return bleedWidth > 0 && bleedHeight > 0 ? Box{bleedX, bleedY, bleedWidth, bleedHeight} : Box{x, y, width, height};
    }

    // The largest area of an allowed aspect inside an output of the given size, less the insets,
    // centred in what the insets leave. `narrowest` raises the lowest aspect allowed (0: none).
    static PlayArea Fit(int outputWidth, int outputHeight, const Insets& safe, float narrowest = 0);
    static PlayArea Fit(int outputWidth, int outputHeight);

    // Output pixel (y down) -> engine screen point (origin bottom-left, y up, play-area pixels).
    Vec2 ToScreenPoint(Vec2 outputPixel) const {
        return {outputPixel.x - static_cast<float>(x), static_cast<float>(y + height) - outputPixel.y};
    }
    // Engine screen point -> output pixel.
    Vec2 ToOutputPixel(Vec2 screenPoint) const {
        return {screenPoint.x + static_cast<float>(x), static_cast<float>(y + height) - screenPoint.y};
    }
    bool ContainsScreenPoint(Vec2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(width) && p.y < static_cast<float>(height);
    }
};

// The window's first size: 540x960 unless the display is too short for it, then the largest
// 9:16 size that fits in the usable height (with room for the window's title bar).
void DefaultWindowSize(int usableWidth, int usableHeight, int& width, int& height);

}  // namespace engine
