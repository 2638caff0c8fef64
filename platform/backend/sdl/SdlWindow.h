#pragma once
#include <cstdint>
#include <string>

#include <SDL.h>

#include "platform/backend/sdl/PlayArea.h"

namespace engine {

struct WindowSettings {
    std::string title = "Penguin Shaft";
    bool fullscreen = false;
    bool vsync = true;
};

// The game's portrait window and its SDL renderer. The window is resizable; the play area is
// the centred part of it that keeps an allowed aspect (see PlayArea).
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Initialises SDL video and opens the window; false with a message in error if it cannot.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // The page's safe-area insets, in window coordinates (CSS pixels in a browser); the play
    // area keeps out of them from the next UpdateGeometry on.
    void SetSafeInsets(const PlayArea::Insets& insets) { insets_ = insets; }
    // The play area is kept from getting narrower than this aspect (width over height), with
    // bars above and below instead; 0 allows every phone's shape. Takes effect at UpdateGeometry.
    void SetNarrowestAspect(float aspect) { narrowest_ = aspect; }
    // Reads the output size again (after a resize); returns the play area.
    const PlayArea& UpdateGeometry();
    // True when the output's size is no longer the one UpdateGeometry read: a change of full
    // screen or a resize whose event has not come (or never comes, as with some window
    // managers). Cheap enough to ask every frame.
    bool GeometryChanged() const;
    // The window's size as the window system has it, where it can be asked (X11); false
    // elsewhere. SDL's own idea runs ahead of it when full screen has been asked for and the
    // window has not yet (or, with no window manager, never) grown.
    bool WindowSystemSize(int& width, int& height) const;
    // The smallest window in which the game's pages and HUD still fit, in window coordinates.
    // Window managers are asked to keep to it; where none does (or one ignores it), a smaller
    // window is set back to it.
    static constexpr int kMinWidth = 270, kMinHeight = 480;
    // Sets a window smaller than the minimum back to it; true when it did.
    bool KeepMinimumSize();
    const PlayArea& playArea() const { return area_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // Output pixels per window coordinate.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The display's refresh rate, or 60 when it does not say.
    int refreshRate() const;
    // Shows the frame drawn. With PS_FIRST_PRESENT_STAMP set in the environment, the first one
    // prints "first present <seconds>" (CLOCK_MONOTONIC) to stderr, for measuring start-up.
    void Present();
    // The window's icon from RGBA pixels (rows top to bottom).
    void SetIcon(const uint8_t* rgba, int width, int height);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsVideo_ = false;
    bool fullscreen_ = false;
    PlayArea area_;
    PlayArea::Insets insets_;
    float narrowest_ = 0;
    int outputWidth_ = 1, outputHeight_ = 1;
    // What SDL and the window system said at the last UpdateGeometry (0: could not ask).
    int sdlWidth_ = 0, sdlHeight_ = 0, systemWidth_ = 0, systemHeight_ = 0;
    bool bottomUp_ = false;  // the renderer's viewport counts from the bottom (OpenGL)
    float scaleX_ = 1, scaleY_ = 1;
    bool presented_ = false;
};

}  // namespace engine
