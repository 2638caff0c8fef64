#pragma once
#include <SDL.h>

#include "platform/backend/sdl/PlayArea.h"
#include "platform/input/Input.h"

namespace engine {

// What a window event asks of the front end besides input.
struct WindowRequests {
    bool quit = false;
    bool toggleFullscreen = false;
    bool resized = false;
    bool screenshot = false;
};

// Turns SDL events into the engine's input: the left mouse button and the first touch are the
// primary pointer (down, dragged while held, up), the space bar a press and release where the
// mouse is; Escape and the Android back key are the back key; the window minimised or hidden
// (a browser's page out of sight) sends the app to the background and coming back resumes it,
// as a phone does. Losing focus alone (another window in front, a desktop without a window
// manager) is not going away: it only ends a held press, whose release would go elsewhere.
// Positions become engine screen points (origin bottom-left, y up, in play-area pixels).
// While the game wants typing (Input::textWanted), typed text goes to the input, Backspace and
// Enter edit it, and the space bar is a character rather than a press; SyncTextInput turns the
// platform's text input (its on-screen keyboard or input method) on and off to match.
class SdlInput {
public:
    // outputScale: output pixels per window coordinate (above 1 on high-density displays).
    void SetGeometry(const PlayArea& area, float outputScaleX, float outputScaleY) {
        area_ = area;
        scaleX_ = outputScaleX;
        scaleY_ = outputScaleY;
    }
    // Output pixel size of the window, for touch positions (given as fractions of the window).
    void SetOutputSize(int width, int height) {
        outputWidth_ = width;
        outputHeight_ = height;
    }
    void Handle(const SDL_Event& event, Input& input, WindowRequests& requests);
    bool inBackground() const { return background_; }
    // Starts or stops SDL's text input when the game's wish changed; call once a frame.
    void SyncTextInput(const Input& input) {
        if (input.textWanted() == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        if (input.textWanted()) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

private:
    Vec2 FromWindow(float wx, float wy) const { return area_.ToScreenPoint({wx * scaleX_, wy * scaleY_}); }
    Vec2 FromTouch(float tx, float ty) const {
        return area_.ToScreenPoint({tx * static_cast<float>(outputWidth_), ty * static_cast<float>(outputHeight_)});
    }
    // Whether the point is on the play area, and so went to the game.
    bool PointerDown(Vec2 screenPoint, Input& input);
    void PointerUp(Vec2 screenPoint, Input& input);
    void SetBackground(bool on, Input& input);
    void EndHeldPress(Input& input);

    PlayArea area_;
    float scaleX_ = 1, scaleY_ = 1;
    int outputWidth_ = 1, outputHeight_ = 1;
    bool haveMouse_ = false;
    Vec2 pointer_{};
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    // Which of the two holds the game's pointer down, if either: the other is then ignored.
    enum class Holder : unsigned char { None, Mouse, Finger };
    Holder holder_ = Holder::None;
    Vec2 heldAt_{};
    bool background_ = false;
};

}  // namespace engine
