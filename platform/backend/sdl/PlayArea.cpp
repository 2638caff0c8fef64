#include "platform/backend/sdl/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlayArea PlayArea::Fit(int outputWidth, int outputHeight) {
    PlayArea a;
    const int w = std::max(outputWidth, 1), h = std::max(outputHeight, 1);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    a.width = w;
    a.height = h;
    if (aspect > kMaxAspect) {
        a.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * kMaxAspect)));
    } else if (aspect < kMinAspect) {
        a.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / kMinAspect)));
    }
    a.x = (w - a.width) / 2;
    a.y = (h - a.height) / 2;
    return a;
}

void DefaultWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
    width = 540;
    height = 960;
    // Leave room for the title bar and panels that the usable bounds may not count.
    const int room = usableHeight > 0 ? usableHeight - 48 : 0;
    if (room > 0 && room < height) {
        height = std::max(room, 320);
        width = height * 9 / 16;
    }
    if (usableWidth > 0 && width > usableWidth) {
        width = usableWidth;
        height = width * 16 / 9;
    }
}

}  // namespace engine
