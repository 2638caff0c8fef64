#include "content/RunnerView.h"

#include "platform/backend/headless/RunnerReport.h"

namespace content {

void RegisterRunnerView(engine::RunnerReport& report) {
    report.Register({.ui = {
                         // gameplay
                         "ScoreUI", "CurrencyTextUI", "FinalScoreUI", "HighScoreUI", "BonusTextUI", "ReviveAdTextUI",
                         "NewHighScoreText", "EndPanel", "PausePanel", "WatchAdButton", "pauseButton",
                         "LevelCurrentText", "LevelNextText", "ResumeCountdown", "BeforeGateTutorial", "TrappedPenguin",
                         // start-up: the splash bar's fill
                         "LoadingBarFill",
                         // menu
                         "highscoreText", "currencyText", "languageText", "Quit_Popup", "Quit_Ground", "musicSlider",
                         "sfxSlider", "vibrateToggle",
                         // shop: the skins' buttons are Skin0, Skin1, ...
                         "mainCurrencyText", "buyScreenPriceText", "ConfirmBuyScreen", "NoCurrencyScreen", "Skin#",
                         // leaderboard
                         "LeaderboardBest", "LeaderboardLevel", "LeaderboardFish", "LeaderboardClose",
                         // the day's run: the menu's button, the day's best and its day on the leaderboard
                         "DailyButton", "LeaderboardDaily", "LeaderboardDailyDate",
                         // watching a kept run again
                         "WatchButton", "ReplayMark", "ReplayClose",
                         // the world lists on the leaderboard (only with a server): the pop-up that
                         // asks once, each list's state, its rows, the player's place, a refusal
                         "JoinPopup", "JoinName", "RecordsTabWorld", "WorldLoading", "WorldOffline", "WorldRefused", "WorldRefusedReason",
                         "WorldEmpty", "WorldName#", "WorldScore#", "WorldPlaceValue", "RunRefused", "RunRefusedReason",
                         // the runner's demo, then the showcase
                         "DemoButton", "DemoCounter", "DemoSlider", "DemoToggle", "DemoLink", "ShowcaseButton",
                         "ShowcaseButtonLabel", "ShowcaseBarLabel"}});
}

}  // namespace content
