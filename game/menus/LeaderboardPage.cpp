/*
 * Reads the stored counts and the daily session into the page's labels at Start, and unloads the
 * page's scene on closing.
 */
#include "game/menus/LeaderboardPage.h"

#include <string>

#include "game/core/DailySession.h"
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
    // One day value serves both the lookup and the date label, so the score and the date shown
    // belong to the same day.
    game::CivilDate day = DailySession::DayToPlay();
    int best = 0;
    const bool stored = DailySession::StoredBest(day, best);
    if (dailyText) dailyText->text = stored ? std::to_string(best) : "-";
    if (dailyDateText) dailyDateText->text = game::DateText(day);
}

void LeaderboardPage::Close() {
    int scene = ToIndex(SceneIndexes::LEADERBOARD);
    // Without a controller the scene manager unloads the scene directly, so the page can still be
    // closed.
    if (SceneController* controller = SceneController::Instance.Get())
        controller->UnloadExtraScene(scene);
    else
        engine().Service<engine::SceneManager>().UnloadSceneAsync(scene);
}
