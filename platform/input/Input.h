#pragma once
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
};

}  // namespace engine
