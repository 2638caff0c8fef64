/*
 * Fits a portrait play area into an output and picks the first window size. Fit takes the insets
 * off, narrows or shortens what is left to an allowed aspect, centres it, then grows the bleed
 * rectangle over the insets. DefaultWindowSize stands apart and applies the height limit before
 * the width limit.
 */
#include "platform/backend/sdl/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlayArea PlayArea::Fit(int outputWidth, int outputHeight, const Insets& safe, float narrowest) {
    const float minAspect = std::clamp(narrowest, kMinAspect, kMaxAspect);
    PlayArea a;
    const int ow = std::max(outputWidth, 1), oh = std::max(outputHeight, 1);
    // Insets that leave nothing (or make no sense) are not kept.
    Insets in{std::max(safe.top, 0), std::max(safe.right, 0), std::max(safe.bottom, 0), std::max(safe.left, 0)};
    // One oversized axis drops all four insets, which keeps w and h at least 1 for the division
    // below.
    if (in.left + in.right >= ow / 2 || in.top + in.bottom >= oh / 2) in = {};
    const int w = ow - in.left - in.right, h = oh - in.top - in.bottom;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    a.width = w;
    a.height = h;
    if (aspect > kMaxAspect) {
        // A 1000x1000 output without insets gives width 750 and x 125.
        a.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * kMaxAspect)));
    } else if (aspect < minAspect) {
        a.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / minAspect)));
    }
    a.x = in.left + (w - a.width) / 2;
    a.y = in.top + (h - a.height) / 2;
    a.bleedX = std::max(0, a.x - in.left);
    a.bleedY = std::max(0, a.y - in.top);
    a.bleedWidth = std::min(ow, a.x + a.width + in.right) - a.bleedX;
    // With 1080x2400 and a bottom inset of 60, height is 2340 and bleedHeight 2400.
    a.bleedHeight = std::min(oh, a.y + a.height + in.bottom) - a.bleedY;
    return a;
}

PlayArea PlayArea::Fit(int outputWidth, int outputHeight) { return Fit(outputWidth, outputHeight, Insets{}); }

void DefaultWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
    width = 540;
    height = 960;
    // Leave room for the title bar and panels that the usable bounds may not count.
    const int room = usableHeight > 0 ? usableHeight - 48 : 0;
    if (room > 0 && room < height) {
        // A usable height of 768 leaves 720, which gives 405x720.
        height = std::max(room, 320);
        width = height * 9 / 16;
    }
    if (usableWidth > 0 && width > usableWidth) {
        width = usableWidth;
        height = width * 16 / 9;
    }
}

}  // namespace engine
