// picture_check FILE: prints a picture's size and how much of it is black, for the window tests
// ("540 960 0.02 0.01 0.03": width, height, then the black share of the whole, left and right
// halves). A picture drawn for a bigger window than the real one comes out mostly black on a side.
#include <cstdio>
#include <string>

#include "platform/assets/ImageCodec.h"
#include "platform/render/Texture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_check FILE\n");
        return 2;
    }
    std::string error;
    auto picture = engine::LoadImageFile(argv[1], error);
    if (!picture) {
        std::fprintf(stderr, "picture_check: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const int w = picture->width, h = picture->height;
    long black[2] = {0, 0}, all[2] = {0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &picture->pixels[(static_cast<size_t>(y) * w + x) * 4];
            const int half = x < w / 2 ? 0 : 1;
            ++all[half];
            if (p[0] < 12 && p[1] < 12 && p[2] < 12) ++black[half];
        }
    auto share = [](long part, long whole) { return whole > 0 ? static_cast<double>(part) / whole : 1.0; };
    std::printf("%d %d %.3f %.3f %.3f\n", w, h, share(black[0] + black[1], all[0] + all[1]), share(black[0], all[0]),
                share(black[1], all[1]));
    return 0;
}
