/*
 * Start picks at most one pop-up from the stored flags, and StartTutorial stops game time, grows
 * the panel and starts the timer that leads to EndTutorial. That shrinks the panel, and only then
 * lets time run and unloads the scene. Since the time scale is 0 throughout, the waits and tweens
 * here run on real time.
 */
#include "game/hud/TutorialPopUp.h"

#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "platform/object/RectTransform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

void TutorialPopUp::Start() {
    if (!engine::PlayerPrefs::HasKey(PreferenceKeys::FirstGame)) {
        engine::PlayerPrefs::SetInt(PreferenceKeys::FirstGame, 1);
        StartTutorial(BeforeGateTutorial.Get(), false);
    } else if (!engine::PlayerPrefs::HasKey(PreferenceKeys::FirstPenguin)) {
        // Reached only when the first-game flag was already stored, so the two pop-ups never come
        // up in the same showing of the scene.
        engine::PlayerPrefs::SetInt(PreferenceKeys::FirstPenguin, 1);
        StartTutorial(TrappedPenguin.Get(), true);
    }
}

void TutorialPopUp::StartTutorial(engine::SceneObject* panel, bool showObject) {
    engine::Time::SetTimeScale(0);
    currentTutorial = panel;
    if (panel) {
        panel->transform().SetLocalScale({0, 0});
        panel->SetActive(true);
        engine::Tween::Scale(panel, engine::Vec2{1, 1}, kGrowSeconds).SetRealTime();
    }
    // Counted from the start of the growth: 2.5 seconds up, 0.3 of them growing, then 0.3 more to
    // shrink.
    StartRoutine(EndAfter(kShowSeconds));
    if (showObject) PointAtPenguin();
}

void TutorialPopUp::PointAtPenguin() {
    engine::RectTransform* arrow = pointer.Get();
    if (!arrow) return;
    GameManager* gm = GameManager::Instance.Get();
    engine::SceneObject* target = gm ? gm->tutorialObj.Get() : nullptr;
    engine::Camera* view = engine::Camera::main();
    engine::Canvas* canvas = engine::Canvas::RootOf(*arrow->gameObject());
    if (target && view && canvas) {
        const engine::Vec2 at = canvas->ScreenToCanvas(view->WorldToScreenPoint(target->transform().position()));
        // Moves the arrow by the gap between its pivot and the target, so its anchors do not
        // matter: anchored at (10, 10) with the pivot at (100, 50) and the target at (160, 20), it
        // goes to (70, -20).
        arrow->SetAnchoredPosition(arrow->anchoredPosition() + (at - arrow->PivotPoint()));
    }
    engine::SceneObject* object = arrow->gameObject();
    object->SetActive(true);
    // The arrow may be gone when the tween ends, so the callback looks it up again through this
    // reference.
    engine::Ref<engine::SceneObject> keep = object;
    engine::Tween::Scale(object, engine::Vec2{1.2f, 1.2f}, kGrowSeconds).SetPingPong(3).SetRealTime().OnComplete([keep] {
        if (engine::SceneObject* o = keep.Get()) o->SetActive(false);
    });
}

engine::Routine TutorialPopUp::EndAfter(float seconds) {
    co_await engine::RealSeconds{seconds};
    EndTutorial();
}

void TutorialPopUp::EndTutorial() {
    auto done = [] {
        // A game paused while the pop-up was up stays paused; its resume lets time run.
        if (GameManager::GAME_STATE() == eGameState::playing) engine::Time::SetTimeScale(1);
        if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->UnloadSceneAsync(kTutorialScene);
    };
    engine::SceneObject* panel = currentTutorial.Get();
    // With no panel there is no tween to call done, and without this direct call the game would
    // stay frozen.
    if (!panel) {
        done();
        return;
    }
    engine::Tween::Scale(panel, engine::Vec2{0, 0}, kGrowSeconds).SetRealTime().OnComplete(done);
}
