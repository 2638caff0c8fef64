// The floor for the window figures: a bare SDL2 program that opens the window the game opens
// (same size rule, flags, renderer and vsync request as the game's SDL backend), clears it to
// black and presents. Nothing else: no assets, no sound, no engine.
//
//   bare-window [--frames N] [--loop] [--textured]
//     --frames N  quit after N presents (default: stay until the window is closed or killed)
//     --loop      present every frame at the display's rate, as a still screen that redraws;
//                 without it the program presents once and then only waits for events
//     --textured  draw one blended textured quad (a 64x64 picture) on every present: the least
//                 any game frame draws, so software GL loads and compiles what texturing needs
//
// With PS_FIRST_PRESENT_STAMP set in the environment it prints "first present <seconds>" to
// stderr right after the first present, in CLOCK_MONOTONIC seconds, as the game does.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "bare-window: %s\nusage: bare-window [--frames N] [--loop] [--textured]\n", why);
    return 2;
}

// The game's default window: a phone's 540x960, made smaller on a short or narrow screen.
void WindowSize(int usableWidth, int usableHeight, int& width, int& height) {
    width = 540;
    height = 960;
    const int room = usableHeight > 0 ? usableHeight - 48 : 0;
    if (room > 0 && room < height) {
        height = room > 320 ? room : 320;
        width = height * 9 / 16;
    }
    if (usableWidth > 0 && width > usableWidth) {
        width = usableWidth;
        height = width * 16 / 9;
    }
}

void StampFirstPresent() {
    const char* want = std::getenv("PS_FIRST_PRESENT_STAMP");
    if (!want || !*want) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first present %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    bool loop = false, textured = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--loop") == 0) {
            loop = true;
        } else if (std::strcmp(argv[i], "--textured") == 0) {
            textured = true;
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            if (i + 1 >= argc) return Usage("--frames needs a number");
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames < 1) return Usage((std::string("--frames ") + argv[i] + ": not a whole number above 0").c_str());
        } else {
            return Usage((std::string("unknown argument ") + argv[i]).c_str());
        }
    }

    SDL_SetHint(SDL_HINT_APP_NAME, "Penguin Shaft");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare-window: cannot open a display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    int w = 0, h = 0;
    WindowSize(usable.w, usable.h, w, h);
    SDL_Window* window = SDL_CreateWindow("Penguin Shaft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bare-window: cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare-window: cannot make a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    SDL_Texture* picture = nullptr;
    if (textured) {
        std::vector<Uint32> pixels(64 * 64);
        for (int i = 0; i < 64 * 64; ++i) pixels[i] = ((i / 64 + i % 64) & 8) ? 0xffffffffu : 0x80ff8000u;
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (!picture || SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4) != 0) {
            std::fprintf(stderr, "bare-window: cannot make the picture: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    }

    // The display's rate paces the loop where vsync does not (a virtual display).
    SDL_DisplayMode mode{};
    const int rate = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto next = std::chrono::steady_clock::now();
    long presented = 0;
    bool quit = false;
    while (!quit && (frames < 0 || presented < frames)) {
        if (presented == 0 || loop) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            if (picture) {
                const SDL_Rect where{w / 4, h / 4, w / 2, w / 2};
                SDL_RenderCopy(renderer, picture, nullptr, &where);
            }
            SDL_RenderPresent(renderer);
            if (presented++ == 0) StampFirstPresent();
        } else {
            ++presented;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        if (loop) {
            next += period;
            const auto now = std::chrono::steady_clock::now();
            if (next < now - period) next = now;
            if (next > now) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        } else if (SDL_WaitEventTimeout(&event, 1000 / rate + 1) && event.type == SDL_QUIT) {
            quit = true;
        }
    }
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
