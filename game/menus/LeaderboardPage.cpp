#include "game/menus/LeaderboardPage.h"

#include <string>

#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "game/scenes/SceneController.h"
#include "game/core/SceneIndexes.h"

void LeaderboardPage::Start() {
    if (bestScoreText) bestScoreText->text = std::to_string(StoredCounts::HighScore());
    if (levelText) levelText->text = std::to_string(StoredCounts::Level());
    if (fishText) fishText->text = std::to_string(StoredCounts::Coins());
}

void LeaderboardPage::Close() {
    int scene = ToIndex(SceneIndexes::LEADERBOARD);
    if (SceneController* controller = SceneController::Instance.Get())
        controller->UnloadExtraScene(scene);
    else
        engine().Service<engine::SceneManager>().UnloadSceneAsync(scene);
}
