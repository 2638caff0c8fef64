/*
 * Shows a number a second on real time, with a punch and a tick, then hands control back to the
 * game by setting the playing state.
 */
#include "game/hud/ResumeController.h"

#include <string>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

void ResumeController::OnEnable() {
    // Stops a count still running, so two loops never share the label or set the game playing
    // twice.
    if (countdown_) StopRoutine(countdown_);
    countdown_ = StartRoutine(ResumeIn(kCountFrom));
}

// From 3 it shows 3, 2 and 1 for a second each; a start of 0 or less resumes at once, with no
// number and no tick.
engine::Routine ResumeController::ResumeIn(int t) {
    for (int i = t;; --i) {
        if (i <= 0) {
            GameManager::GAME_STATE(eGameState::playing);
            gameObject()->SetActive(false);
            co_return;
        }
        if (engine::Text* label = resumeTimeText.Get()) {
            label->text = std::to_string(i);
            // Each number lands with a punch.
            label->transform()->SetLocalScale({1, 1});
            engine::Tween::Cancel(label->gameObject());
            engine::Tween::Scale(label->gameObject(), engine::Vec2{1.6f, 1.6f}, 0.6f).SetEase(engine::Ease::Punch).SetRealTime();
        }
        AudioManager::Play(&SFXData::CountdownTick);
        co_await engine::RealSeconds{1};
    }
}
