/*
 * Plays the story as a chain: GrowScreen's tween ends in GoToNextScreen, whose routine holds the
 * screen, advances currentScreen and either grows the next one or calls Finish. Awake must count
 * the screens before Start uses the count.
 */
#include "game/scenes/StoryboardController.h"

#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "game/core/SceneIndexes.h"

// Without a StoryGroup the count is 0, so StartStory finishes before GrowScreen could dereference
// the group.
void StoryboardController::Awake() { numOfScreens = StoryGroup ? StoryGroup->transform().childCount() : 0; }

void StoryboardController::Start() { StartStory(); }

void StoryboardController::StartStory() {
    if (numOfScreens <= 0) {
        engine::Log::Warning("StoryboardController: the story has no screens; going on to the menu");
        Finish();
        return;
    }
    GrowScreen(currentScreen);
}

void StoryboardController::GrowScreen(int index) {
    engine::SceneObject* screen = StoryGroup->transform().GetChild(index)->gameObject();
    engine::Tween::Scale(screen, 1.0f, kGrowSeconds).OnComplete([this] { GoToNextScreen(); });
}

void StoryboardController::GoToNextScreen() { StartRoutine(ShowScreen()); }

engine::Routine StoryboardController::ShowScreen() {
    co_await engine::Seconds{kHoldSeconds};
    currentScreen += 1;
    // With three screens the indexes run 0, 1, 2, and 3 finishes. The group is checked again
    // because it may have changed during the hold.
    if (currentScreen < numOfScreens && StoryGroup && currentScreen < StoryGroup->transform().childCount())
        GrowScreen(currentScreen);
    else
        Finish();
}

void StoryboardController::Finish() {
    // The splash screen looks for this key and, once it exists, opens the menu instead of the
    // story.
    engine::PlayerPrefs::SetInt(PreferenceKeys::Story, 1);
    engine().Service<engine::SceneManager>().LoadScene(ToIndex(SceneIndexes::MAIN_MENU), engine::LoadSceneMode::Single);
}
