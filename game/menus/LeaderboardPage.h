#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

// The leaderboard page over the main menu: shows the stored best score, level and fish total
// when it opens, and closes itself (its close button; the menu's back key also closes it first,
// so a player is never trapped behind it).
class LeaderboardPage : public engine::Component {
public:
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> fishText;

    void Start() override;
    void Close();
};
