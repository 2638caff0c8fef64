// picture_check FILE: prints a picture's size and how much of it is black, for the window tests
// ("540 960 0.02 0.01 0.03 0.00 0.04": width, height, then the black share of the whole, of the
// left and right halves and of the top and bottom tenths). A picture drawn or read back for
// another size than the window's comes out black along a side.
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
    // left half, right half, top tenth, bottom tenth
    long black[4] = {0, 0, 0, 0}, all[4] = {0, 0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &picture->pixels[(static_cast<size_t>(y) * w + x) * 4];
            const bool dark = p[0] < 12 && p[1] < 12 && p[2] < 12;
            const int part[3] = {x < w / 2 ? 0 : 1, y < h / 10 ? 2 : -1, y >= h - h / 10 ? 3 : -1};
            for (int k : part)
                if (k >= 0) {
                    ++all[k];
                    black[k] += dark ? 1 : 0;
                }
        }
    auto share = [](long part, long whole) { return whole > 0 ? static_cast<double>(part) / whole : 1.0; };
    std::printf("%d %d %.3f %.3f %.3f %.3f %.3f\n", w, h, share(black[0] + black[1], all[0] + all[1]),
                share(black[0], all[0]), share(black[1], all[1]), share(black[2], all[2]), share(black[3], all[3]));
    return 0;
}
