#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Engine.h"

namespace engine {

// This frame's input. Backends (the window, the headless script) queue what happened; at the
// frame's input step the queue becomes the current frame's state, and once the frame's Start
// calls have run, app pause / resume reach components through OnApplicationPause.
class Input : public EngineService {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // --- backend side -------------------------------------------------------------------
    // A press and its release in one frame (a tap, a click from a script, a key standing in
    // for the pointer).
    void QueuePress(Vec2 screenPoint);
    // The primary pointer goes down and stays held until QueuePointerUp.
    void QueuePointerDown(Vec2 screenPoint) { Queue(PointerEvent::Down, screenPoint); }
    void QueuePointerMove(Vec2 screenPoint);
    void QueuePointerUp(Vec2 screenPoint) { Queue(PointerEvent::Up, screenPoint); }
    void QueueBack() { queuedBack_ = true; }
    void QueueAppPause(bool paused) { queuedPause_.push_back(paused); }
    // Moves the pointer at once, outside the queue (a hovering mouse).
    void SetPointerPosition(Vec2 screenPoint) { pointer_ = screenPoint; }
    // Typed text (UTF-8, as the platform's keyboard or input method composed it) and the two
    // editing keys, for a field being typed into. A backend queues them while textWanted() is
    // true, and then keys are text only: space is a character, not a tap.
    void QueueText(std::string_view utf8) { queuedText_.append(utf8); }
    void QueueBackspace() { ++queuedBackspaces_; }
    void QueueEnter() { queuedEnter_ = true; }
    // Whether a field wants typing (the game side's SetTextWanted): the window shows the
    // platform's keyboard or input method while it does.
    bool textWanted() const { return textWanted_; }

    // What the backends have queued for the coming frame, taken out of the queue so the frame
    // never sees it (a replay plays recorded input instead of the player's, and reads the
    // player's only to learn that they want to leave it).
    struct Taken {
        bool pressed = false;  // a press (tap or down) went in
        Vec2 pressAt{};
        bool back = false;
        bool pause = false;  // the app went to the background
    };
    Taken TakeQueued();

    // --- game side, valid for the current frame -----------------------------------------
    // The primary pointer went down this frame.
    bool primaryPressed() const { return pressed_; }
    // The same press, unless a UI control took it.
    bool primaryPressedForWorld() const { return pressed_ && !consumed_; }
    // The primary pointer is down at the end of this frame's input (a tap never is).
    bool primaryHeld() const { return held_; }
    // The primary pointer came up this frame (a tap does both in one frame).
    bool primaryReleased() const { return released_; }
    // Where the pointer is: while held, where it has been dragged to; after a release, where it
    // came up.
    Vec2 pointerPosition() const { return pointer_; }
    // Where this frame's press went down (the last one, if several); the pointer may have moved
    // on from there within the same frame.
    Vec2 pressPosition() const { return pressAt_; }
    bool backPressed() const { return back_; }
    // Called by the UI when this frame's press landed on a control.
    void ConsumePress() { consumed_ = true; }
    bool pressConsumed() const { return consumed_; }
    bool appPaused() const { return appPaused_; }
    // What was typed this frame, in order: the text, then how many characters to take back
    // (backspaces typed after it apply to it), and whether Enter was typed. Typing that comes
    // while no field wants it is dropped.
    std::string_view typedText() const { return text_; }
    int backspacesTyped() const { return backspaces_; }
    bool enterTyped() const { return enter_; }
    // A field asks for typing while it is being edited and lets it go when done.
    void SetTextWanted(bool wanted) { textWanted_ = wanted; }

    void OnPhase(FramePhase phase) override;
    int Order() const override { return PhaseOrder::Input; }

private:
    enum class PointerEvent : unsigned char { Tap, Down, Move, Up };
    struct Queued {
        PointerEvent kind;
        Vec2 at;
    };
    void Queue(PointerEvent kind, Vec2 at) { queuedPointer_.push_back({kind, at}); }
    void Deliver();

    Engine& engine_;
    std::vector<Queued> queuedPointer_;
    bool queuedBack_ = false;
    std::vector<bool> queuedPause_;
    std::vector<bool> pauseChanges_;  // taken in this frame, told after Start
    bool pressed_ = false;
    bool consumed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool back_ = false;
    bool appPaused_ = false;
    Vec2 pointer_{};
    Vec2 pressAt_{};
    std::string queuedText_, text_;
    int queuedBackspaces_ = 0, backspaces_ = 0;
    bool queuedEnter_ = false, enter_ = false;
    bool textWanted_ = false;
};

}  // namespace engine
