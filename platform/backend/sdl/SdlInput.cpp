#include "platform/backend/sdl/SdlInput.h"

namespace engine {

bool SdlInput::PointerDown(Vec2 p, Input& input) {
    // The bars around the play area are not part of the game's screen.
    if (!area_.ContainsScreenPoint(p)) return false;
    input.SetPointerPosition(p);
    input.QueuePointerDown(p);
    heldAt_ = p;
    return true;
}

void SdlInput::PointerUp(Vec2 p, Input& input) {
    input.QueuePointerUp(p);
    holder_ = Holder::None;
}

void SdlInput::EndHeldPress(Input& input) {
    // The button or finger may come up while the window is away and never be reported.
    if (holder_ != Holder::None) PointerUp(heldAt_, input);
    fingerDown_ = false;
}

void SdlInput::SetBackground(bool on, Input& input) {
    if (on == background_) return;
    background_ = on;
    if (on) EndHeldPress(input);
    input.QueueAppPause(on);
}

void SdlInput::Handle(const SDL_Event& e, Input& input, WindowRequests& requests) {
    switch (e.type) {
    case SDL_QUIT:
        requests.quit = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        haveMouse_ = true;
        pointer_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (holder_ == Holder::Mouse) {
            // Queued, so a drag reaches the game in the order it happened, around its down and up.
            heldAt_ = pointer_;
            input.QueuePointerMove(pointer_);
        } else {
            input.SetPointerPosition(pointer_);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events too; the mouse copies SDL makes of them are skipped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        haveMouse_ = true;
        pointer_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (holder_ == Holder::None && PointerDown(pointer_, input)) holder_ = Holder::Mouse;
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (holder_ == Holder::Mouse) PointerUp(pointer_, input);
        break;
    case SDL_FINGERDOWN:
        if (fingerDown_) break;  // only the first touch presses
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        if (holder_ == Holder::None && PointerDown(FromTouch(e.tfinger.x, e.tfinger.y), input))
            holder_ = Holder::Finger;
        break;
    case SDL_FINGERMOTION:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        if (holder_ == Holder::Finger) {
            heldAt_ = FromTouch(e.tfinger.x, e.tfinger.y);
            input.QueuePointerMove(heldAt_);
        } else {
            input.SetPointerPosition(FromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERUP:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        fingerDown_ = false;
        if (holder_ == Holder::Finger) PointerUp(FromTouch(e.tfinger.x, e.tfinger.y), input);
        break;
    case SDL_TEXTINPUT:
        if (input.textWanted()) input.QueueText(e.text.text);
        break;
    case SDL_KEYDOWN:
        // Typing into a field: Backspace (held, it repeats) and Enter edit it, and space is the
        // text's, not a tap.
        if (input.textWanted()) {
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_BACKSPACE) input.QueueBackspace();
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input.QueueEnter();
            if (key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) break;
        }
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
        case SDLK_SPACE: {
            // Not in the middle of a drag: its press and release would end it.
            if (holder_ != Holder::None) break;
            Vec2 p = haveMouse_ && area_.ContainsScreenPoint(pointer_)
                         ? pointer_
                         : Vec2{static_cast<float>(area_.width) / 2, static_cast<float>(area_.height) / 2};
            input.SetPointerPosition(p);
            input.QueuePress(p);
            break;
        }
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            input.QueueBack();
            break;
        case SDLK_F11:
            requests.toggleFullscreen = true;
            break;
        case SDLK_F12:
            requests.screenshot = true;
            break;
        default:
            break;
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // in a browser: another tab, or the phone locked
            SetBackground(true, input);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetBackground(false, input);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            EndHeldPress(input);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            requests.resized = true;
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetBackground(true, input);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetBackground(false, input);
        break;
    default:
        break;
    }
}

}  // namespace engine
