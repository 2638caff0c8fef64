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
    // Reads the output size again (after a resize); returns the play area.
    const PlayArea& UpdateGeometry();
    const PlayArea& playArea() const { return area_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // Output pixels per window coordinate.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The display's refresh rate, or 60 when it does not say.
    int refreshRate() const;
    void Present() { SDL_RenderPresent(renderer_); }
    // The window's icon from RGBA pixels (rows top to bottom).
    void SetIcon(const uint8_t* rgba, int width, int height);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsVideo_ = false;
    bool fullscreen_ = false;
    PlayArea area_;
    int outputWidth_ = 1, outputHeight_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
