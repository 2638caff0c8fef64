#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Engine.h"

namespace engine {

// This frame's input. Backends (the window, the headless script) queue what happened; at the
// frame's input step the queue becomes the current frame's state and app pause / resume reach
// components through OnApplicationPause.
class Input : public EngineService {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // --- backend side -------------------------------------------------------------------
    void QueuePress(Vec2 screenPoint);
    void QueueBack() { queuedBack_ = true; }
    void QueueAppPause(bool paused) { queuedPause_.push_back(paused); }
    void SetPointerPosition(Vec2 screenPoint) { pointer_ = screenPoint; }

    // --- game side, valid for the current frame -----------------------------------------
    // The primary pointer went down this frame.
    bool primaryPressed() const { return pressed_; }
    // The same press, unless a UI control took it.
    bool primaryPressedForWorld() const { return pressed_ && !consumed_; }
    Vec2 pointerPosition() const { return pointer_; }
    bool backPressed() const { return back_; }
    // Called by the UI when this frame's press landed on a control.
    void ConsumePress() { consumed_ = true; }
    bool pressConsumed() const { return consumed_; }
    bool appPaused() const { return appPaused_; }

    void OnPhase(FramePhase phase) override;

private:
    Engine& engine_;
    bool queuedPress_ = false;
    Vec2 queuedPressAt_{};
    bool queuedBack_ = false;
    std::vector<bool> queuedPause_;
    bool pressed_ = false;
    bool consumed_ = false;
    bool back_ = false;
    bool appPaused_ = false;
    Vec2 pointer_{};
};

}  // namespace engine
