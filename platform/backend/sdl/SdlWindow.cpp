/*
 * Opens the game's window with an SDL renderer and keeps the play area fitted to the size the
 * output really has. Open creates both and ends in UpdateGeometry, which reads the sizes, sets the
 * viewport and works out the scales and the play area. GeometryChanged compares the present sizes
 * with those that call stored, so a caller can poll it and call UpdateGeometry again on true.
 * Close undoes Open, after which the window can be opened again.
 */
#include "platform/backend/sdl/SdlWindow.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <SDL_syswm.h>

#include "platform/core/Log.h"

namespace engine {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    Close();
    auto fail = [&](const std::string& what) {
        // The SDL error is read before Close, whose own SDL calls could replace it.
        error = what + ": " + SDL_GetError();
        Close();
        return false;
    };
    // Video is started only if it is not running yet; ownsVideo_ records that, so Close shuts down
    // just what this window started.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("Cannot open a display");
        ownsVideo_ = true;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    int w = 0, h = 0;
    DefaultWindowSize(usable.w, usable.h, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return fail("Cannot open the window");
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    fullscreen_ = settings.fullscreen;

    Uint32 rflags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) return fail("Cannot make a renderer");
    SDL_RendererInfo info{};
    // A prefix test, so "opengles2" counts as well as "opengl". UpdateGeometry places its viewport
    // by the answer, so this comes before it.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        bottomUp_ = std::string(info.name).rfind("opengl", 0) == 0;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        Log::Info(std::string("Window ") + std::to_string(w) + "x" + std::to_string(h) + " on " +
                  (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + ", renderer " +
                  (info.name ? info.name : "?") + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
    UpdateGeometry();
    return true;
}

// The renderer goes before the window it draws to. Resetting the members makes a second call do
// nothing, which the destructor, Open and its failure path rely on.
void SdlWindow::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
}

void SdlWindow::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot change to ") + (on ? "full screen" : "a window") + ": " + SDL_GetError());
        return;
    }
    // Set only once SDL has accepted the change, so a refused switch can be asked for again.
    fullscreen_ = on;
    UpdateGeometry();
}

// Compares with the sizes as last reported, not with outputWidth_ and outputHeight_: those may
// hold the window system's size in place of SDL's and would then differ on every call.
bool SdlWindow::GeometryChanged() const {
    if (!renderer_) return false;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow > 0 && oh > 0 && (ow != sdlWidth_ || oh != sdlHeight_))
        return true;
    int sw = 0, sh = 0;
    return WindowSystemSize(sw, sh) && (sw != systemWidth_ || sh != systemHeight_);
}

bool SdlWindow::WindowSystemSize(int& width, int& height) const {
#if defined(PS_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (!window_) return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) || a.width <= 0 || a.height <= 0)
        return false;
    width = a.width;
    height = a.height;
    return true;
#else
    (void)width;
    (void)height;
    return false;
#endif
}

bool SdlWindow::KeepMinimumSize() {
    if (!window_ || fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= kMinWidth && h >= kMinHeight) return false;
    // Each side is raised on its own: 200x600 becomes 270x600.
    SDL_SetWindowSize(window_, w < kMinWidth ? kMinWidth : w, h < kMinHeight ? kMinHeight : h);
    return true;
}

const PlayArea& SdlWindow::UpdateGeometry() {
    if (!renderer_) return area_;
    int ow = 1, oh = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    sdlWidth_ = ow;
    sdlHeight_ = oh;
    // Where the window system has not followed SDL's size (yet), the picture is drawn for the
    // window as it is, so it is whole at once rather than cut until the next resize.
    SDL_Rect viewport{0, 0, ow, oh};
    int sw = 0, sh = 0;
    if (WindowSystemSize(sw, sh)) {
        systemWidth_ = sw;
        systemHeight_ = sh;
        // Only for an unscaled output at least as large as the real window. If SDL says 1920x1080
        // and X11 says 540x960, the viewport is 540x960, and the size and scales below follow it.
        // Where the viewport counts from the bottom, y is 1080 - 960 = 120, which puts it at the
        // top of SDL's output.
        if ((sw != ww || sh != wh) && ww == ow && wh == oh && sw <= ow && sh <= oh) {
            viewport = {0, bottomUp_ ? oh - sh : 0, sw, sh};
            ow = ww = sw;
            oh = wh = sh;
        }
    }
    SDL_RenderSetViewport(renderer_, &viewport);
    outputWidth_ = ow > 0 ? ow : 1;
    outputHeight_ = oh > 0 ? oh : 1;
    scaleX_ = ww > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(ww) : 1;
    scaleY_ = wh > 0 ? static_cast<float>(outputHeight_) / static_cast<float>(wh) : 1;
    // Window coordinates to output pixels, rounded to nearest: an inset of 47 at scale 1.5 is
    // 70.5, so 71.
    auto px = [](int v, float scale) { return static_cast<int>(static_cast<float>(v) * scale + 0.5f); };
    const PlayArea::Insets safe{px(insets_.top, scaleY_), px(insets_.right, scaleX_), px(insets_.bottom, scaleY_),
                                px(insets_.left, scaleX_)};
    const PlayArea was = area_;
    area_ = PlayArea::Fit(outputWidth_, outputHeight_, safe, narrowest_);
    if (area_.x != was.x || area_.y != was.y || area_.width != was.width || area_.height != was.height)
        Log::Info("Play area " + std::to_string(area_.width) + "x" + std::to_string(area_.height) + " at " +
                  std::to_string(area_.x) + "," + std::to_string(area_.y) + " of " + std::to_string(outputWidth_) + "x" +
                  std::to_string(outputHeight_) + (fullscreen_ ? ", full screen" : ""));
    return area_;
}

void SdlWindow::SetIcon(const uint8_t* rgba, int width, int height) {
    if (!window_ || !rgba || width <= 0 || height <= 0) return;
    // The surface borrows the caller's pixels, so freeing it leaves them alone; they need to last
    // only for this call, as SDL keeps its own copy of the icon. Rows must be tightly packed, four
    // bytes a pixel.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
    if (presented_) return;
    presented_ = true;
    const char* stamp = std::getenv("PS_FIRST_PRESENT_STAMP");
    if (!stamp || !*stamp) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first present %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stderr);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    // Without a window, or when SDL cannot tell its display (a negative index), the first display
    // is asked.
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace engine
