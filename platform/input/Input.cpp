#include "platform/input/Input.h"

namespace engine {

void Input::QueuePress(Vec2 screenPoint) {
    queuedPress_ = true;
    queuedPressAt_ = screenPoint;
}

void Input::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    pressed_ = queuedPress_;
    if (pressed_) pointer_ = queuedPressAt_;
    consumed_ = false;
    back_ = queuedBack_;
    queuedPress_ = false;
    queuedBack_ = false;
    if (!queuedPause_.empty()) {
        std::vector<bool> changes;
        changes.swap(queuedPause_);
        for (bool paused : changes) {
            if (paused == appPaused_) continue;
            appPaused_ = paused;
            engine_.BroadcastApplicationPause(paused);
        }
    }
}

}  // namespace engine
