#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

// The leaderboard page over the main menu: shows the stored best score, level and fish total
// and the day's best with its day
// when it opens, and closes itself (its close button; the menu's back key also closes it first,
// so a player is never trapped behind it).
class LeaderboardPage : public engine::Component {
public:
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> fishText;
    // The day's best and its day ("2026-12-25"); with none stored, today and "-".
    engine::Ref<engine::Text> dailyText;
    engine::Ref<engine::Text> dailyDateText;

    void Start() override;
    void Close();
};
