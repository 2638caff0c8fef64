#include <string>

#include "content/kit/SceneKit.h"
#include "content/menu/KeptRuns.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MenuTexts.h"
#include "game/menus/LeaderboardPage.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "game/core/SceneIndexes.h"

namespace content {

namespace {

namespace texts = menu::texts;

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::Fonts fonts(kit);
    engine::SceneObject* canvas = menu::FittedCanvas(kit, "LeaderboardCanvas");
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 20;  // over the menu
    menu::TapShield(kit, "LeaderboardShade", canvas);
    engine::SceneObject* panel = kit.Panel("LeaderboardPanel", canvas, {.size = {900, 1260}}, {.sprite = "ui/panel"})->gameObject();
    auto* page = panel->AddComponent<LeaderboardPage>();
    kit.Panel("Trophy", panel, {.position = {0, 400}, .size = {190, 190}}, {.color = menu::kGold, .sprite = "ui/icon_trophy"});
    menu::LocalLabel(kit, fonts, "LeaderboardTitle", panel, {.position = {0, 250}, .size = {760, 110}}, texts::kRecords, 76,
                     menu::kGold);
    struct Line {
        const menu::Words* words;
        engine::Ref<engine::Text>* value;
        const char* icon;
        const char* name;
    };
    const Line lines[] = {{&texts::kBestScore, &page->bestScoreText, "ui/icon_star", "LeaderboardBest"},
                          {&texts::kLevel, &page->levelText, "rescue/mini_penguin", "LeaderboardLevel"},
                          {&texts::kFish, &page->fishText, "pickups/fish", "LeaderboardFish"}};
    for (int i = 0; i < 3; ++i) {
        const float y = 90 - 150 * static_cast<float>(i);
        std::string n = std::to_string(i);
        engine::SceneObject* band = kit.Panel("Row" + n, panel, {.position = {0, y}, .size = {780, 140}}, {.sprite = "ui/panel_dim"})
                                        ->gameObject();
        kit.Panel("RowIcon" + n, band, {.position = {-320, 0}, .size = {90, 90}}, {.sprite = lines[i].icon})->preserveAspect = true;
        menu::LocalLabel(kit, fonts, "RowLabel" + n, band, {.position = {-80, 0}, .size = {380, 80}}, *lines[i].words, 46,
                         menu::kSnow, engine::TextAnchor::MiddleLeft);
        *lines[i].value = menu::NumberLabel(kit, fonts, lines[i].name, band, {.position = {250, 0}, .size = {240, 90}}, 62,
                                            menu::kGold, engine::TextAnchor::MiddleRight);
    }
    {
        // The day's best: its own row, with the day it was played under the row's name.
        engine::SceneObject* band =
            kit.Panel("DailyRow", panel, {.position = {0, -360}, .size = {780, 140}}, {.sprite = "ui/panel_dim"})->gameObject();
        kit.Panel("DailyRowIcon", band, {.position = {-320, 0}, .size = {90, 90}}, {.color = menu::kIce, .sprite = "ui/icon_star"})
            ->preserveAspect = true;
        menu::LocalLabel(kit, fonts, "DailyRowLabel", band, {.position = {-80, 26}, .size = {380, 62}}, texts::kDailyBest, 44,
                         menu::kSnow, engine::TextAnchor::MiddleLeft);
        page->dailyDateText = menu::NumberLabel(kit, fonts, "LeaderboardDailyDate", band, {.position = {-80, -32}, .size = {380, 50}},
                                                40, menu::kIce, engine::TextAnchor::MiddleLeft);
        page->dailyText = menu::NumberLabel(kit, fonts, "LeaderboardDaily", band, {.position = {250, 0}, .size = {240, 90}}, 62,
                                            menu::kGold, engine::TextAnchor::MiddleRight);
    }
    // --- watching the best run again, when its record is kept ---
    const KeptRuns* kept = scene.engine().FindService<KeptRuns>();
    const bool canWatch = kept && kept->hasBest && kept->hasBest();
    if (canWatch) {
        engine::Button* watch = kit.Button("WatchButton", panel, {.position = {-120, -530}, .size = {260, 120}},
                                           {.sprite = "ui/button_wide_green"});
        kit.Panel("WatchIcon", watch->gameObject(), {.position = {-88, 4}, .size = {56, 56}}, {.sprite = "ui/icon_play"});
        menu::LocalLabel(kit, fonts, "WatchLabel", watch->gameObject(), {.position = {26, 4}, .size = {176, 76}}, texts::kWatch,
                         40, menu::kSnow);
        menu::ClickSound(watch);
        watch->onClick.AddListener(*page, [&e = scene.engine()] {
            if (KeptRuns* k = e.FindService<KeptRuns>(); k && k->watchBest) k->watchBest();
        });
    }

    // Beside Watch the pair is centred; alone the close button is.
    engine::Button* close = kit.Button("LeaderboardClose", panel, {.position = {canWatch ? 160.f : 0.f, -530}, .size = {170, 170}},
                                       {.sprite = "ui/button_red"});
    kit.Panel("LeaderboardCloseIcon", close->gameObject(), {.size = {90, 90}}, {.sprite = "ui/icon_close"});
    SceneKit::Listen(close->onClick, *page, &LeaderboardPage::Close);
}

}  // namespace

void RegisterLeaderboard(engine::SceneManager& scenes) {
    scenes.Register(ToIndex(SceneIndexes::LEADERBOARD), "Leaderboard", Build);
}

}  // namespace content
