/*
 * Builds the records page as its own scene, which draws over the menu, and registers the builder
 * with the scene manager. Build creates the objects and passes pointers to two components on the
 * panel: LeaderboardPage receives the player's own figures and the close click, and
 * WorldListsView, present only when a world board is enabled or still pending, receives the tabs,
 * lists and messages. Once the layout exists, button listeners carry control into these components
 * or the KeptRuns service. Both components must be added before the code that fills their fields.
 * BuildWorld handles the world half and ends by adding the pop-up that asks to join.
 */
#include <string>

#include "content/kit/SceneKit.h"
#include "content/menu/JoinAsk.h"
#include "content/menu/KeptRuns.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MenuTexts.h"
#include "content/menu/WorldBoard.h"
#include "content/menu/WorldListsView.h"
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

// The tabs, the world list with its states, the refusal banner and the pop-up that asks once.
void BuildWorld(SceneKit& kit, const menu::Fonts& fonts, engine::SceneObject* canvas, engine::SceneObject* panel,
                WorldListsView& view) {
    // The two arrays run in parallel, and their order must match WorldListsView::Tab, because the
    // loop casts its index straight to that enum. Reordering one without the others would put a
    // caption on a tab that opens something else.
    const menu::Words* tabWords[] = {&texts::kMine, &texts::kWorld, &texts::kToday};
    const char* tabNames[] = {"RecordsTabMine", "RecordsTabWorld", "RecordsTabToday"};
    // The tab centres fall at x -270, 0 and 270. With a width of 250, that leaves 20 units between
    // neighbours.
    for (int i = 0; i < 3; ++i) {
        engine::Button* tab = kit.Button(tabNames[i], panel, {.position = {-270.f + 270.f * static_cast<float>(i), 262}, .size = {250, 90}},
                                         {.sprite = "ui/panel_dim"});
        // The view keeps the tab's object, not the Button, and below it the gold mark as a
        // separate child, so a mark can be switched without touching its tab.
        view.tabs[i] = tab->gameObject();
        menu::LocalLabel(kit, fonts, std::string(tabNames[i]) + "Label", tab->gameObject(), {.position = {0, 4}, .size = {230, 72}},
                         *tabWords[i], 44, menu::kSnow);
        view.tabMarks[i] = kit.Panel(std::string(tabNames[i]) + "Mark", tab->gameObject(), {.position = {0, -38}, .size = {200, 10}},
                                     {.color = menu::kGold})->gameObject();
        menu::ClickSound(tab);
        // The tab value is fixed for each pass and captured by copy, since the loop index is gone
        // by the time a tap arrives. The view is captured by reference, which works because it is
        // a component on the panel and not a local of this function.
        const auto which = static_cast<WorldListsView::Tab>(i);
        tab->onClick.AddListener(view, [&view, which] { view.Show(which); });
    }

    // Everything the two world tabs share hangs from this one element, so the view can hide or
    // show rows, messages and the place line together through view.lists.
    engine::SceneObject* lists = kit.Element("WorldLists", panel, UIPlace::Fill());
    view.lists = lists;
    // Row centres step down by 58 from 180, so row 9 is at 180 - 522 = -342. Rows are 54 high,
    // which leaves gaps of 4, and the last one ends at -369, just above the place line, whose top
    // edge is at -375. An eleventh row would run into that line.
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        const float y = 180 - 58 * static_cast<float>(i);
        WorldListsView::Row row;
        row.object = kit.Panel("WorldRow" + n, lists, {.position = {0, y}, .size = {800, 54}}, {.sprite = "ui/panel_dim"})->gameObject();
        // The columns share the row's 800 units, measured from its centre: place -385 to -305,
        // name -298 to 172, score 176 to 320, watch button 328 to 392. Widening one means moving
        // its neighbours.
        row.place = menu::NumberLabel(kit, fonts, "WorldPlace" + n, row.object, {.position = {-345, 0}, .size = {80, 50}}, 34,
                                      menu::kIce, engine::TextAnchor::MiddleRight);
        row.name = menu::NumberLabel(kit, fonts, "WorldName" + n, row.object, {.position = {-63, 0}, .size = {470, 50}}, 34,
                                     menu::kSnow, engine::TextAnchor::MiddleLeft);
        row.score = menu::NumberLabel(kit, fonts, "WorldScore" + n, row.object, {.position = {248, 0}, .size = {144, 50}}, 36,
                                      menu::kGold, engine::TextAnchor::MiddleRight);
        engine::Button* watch = kit.Button("WorldWatch" + n, row.object, {.position = {360, 0}, .size = {64, 50}},
                                           {.sprite = "ui/button_wide_green"});
        kit.Panel("WorldWatchIcon" + n, watch->gameObject(), {.size = {34, 34}}, {.sprite = "ui/icon_play"});
        menu::ClickSound(watch);
        // The index is captured by copy and equals this row's position in view.rows, because each
        // pass appends exactly one row. Skipping or reordering rows here would break that match.
        watch->onClick.AddListener(view, [&view, i] { view.Watch(i); });
        view.rows.push_back(std::move(row));
    }
    // The loading, offline and empty messages are all centred on the same spot, over the rows, so
    // no two of them can be read at once. Nothing here hides them; the view gets their objects and
    // decides which is active.
    view.loading = menu::LocalLabel(kit, fonts, "WorldLoading", lists, {.position = {0, 0}, .size = {760, 90}}, texts::kLoading, 48,
                                    menu::kIce)->gameObject();
    view.offline = menu::LocalLabel(kit, fonts, "WorldOffline", lists, {.position = {0, 0}, .size = {760, 160}}, texts::kOffline, 46,
                                    menu::kIce)->gameObject();
    view.empty = menu::LocalLabel(kit, fonts, "WorldEmpty", lists, {.position = {0, 0}, .size = {760, 90}}, texts::kNoRuns, 46,
                                  menu::kIce)->gameObject();
    // The refusal has two parts under one element: a fixed translated heading, and a reason label
    // that is built without words and handed to the view to fill. Switching the parent element
    // takes both with it.
    view.refused = kit.Element("WorldRefused", lists, {.position = {0, 0}, .size = {760, 220}});
    menu::LocalLabel(kit, fonts, "WorldRefusedLabel", view.refused, {.position = {0, 60}, .size = {760, 80}}, texts::kListRefused, 44,
                     menu::kGold);
    view.reason = menu::NumberLabel(kit, fonts, "WorldRefusedReason", view.refused, {.position = {0, -40}, .size = {760, 120}}, 34,
                                    menu::kSnow);
    // The label is right-aligned and ends at -120 + 230 = 110, and the value is left-aligned and
    // starts at 200 - 80 = 120. The two therefore read as one phrase whatever the length of the
    // translation or the number.
    view.placeLine = kit.Element("WorldPlaceLine", lists, {.position = {0, -405}, .size = {780, 60}});
    menu::LocalLabel(kit, fonts, "WorldPlaceLabel", view.placeLine, {.position = {-120, 0}, .size = {460, 60}}, texts::kYourPlace, 42,
                     menu::kSnow, engine::TextAnchor::MiddleRight);
    view.placeValue = menu::NumberLabel(kit, fonts, "WorldPlaceValue", view.placeLine, {.position = {200, 0}, .size = {160, 60}}, 48,
                                        menu::kGold, engine::TextAnchor::MiddleLeft);

    // Over the trophy, on a plate of its own, so the reason reads on the page's snowy rim.
    view.refusal = menu::Layer(
        kit.Panel("RunRefused", panel, {.position = {0, 400}, .size = {800, 170}}, {.sprite = "ui/panel_dim"})->gameObject());
    // Heading and reason share the plate without overlapping: the heading spans 17 to 73 above its
    // centre, the reason 17 down to -73. The plate itself reaches 85 each way.
    menu::LocalLabel(kit, fonts, "RunRefusedLabel", view.refusal, {.position = {0, 45}, .size = {740, 56}}, texts::kRunRefused, 40,
                     menu::kGold);
    view.refusalText = menu::NumberLabel(kit, fonts, "RunRefusedReason", view.refusal, {.position = {0, -28}, .size = {740, 90}}, 32,
                                         menu::kSnow);

    // --- asked once: take part, under a name the player can change with a tap ---
    menu::BuildJoinPopup(kit, fonts, canvas, true);
}

// The order of steps matters: the page component comes first because the row table takes the
// addresses of its fields, and the world view comes before BuildWorld, which fills it through a
// reference.
void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::Fonts fonts(kit);
    engine::SceneObject* canvas = menu::FittedCanvas(kit, "LeaderboardCanvas");
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 20;  // over the menu
    menu::TapShield(kit, "LeaderboardShade", canvas);
    engine::SceneObject* panel = kit.Panel("LeaderboardPanel", canvas, {.size = {900, 1260}}, {.sprite = "ui/panel"})->gameObject();
    auto* page = panel->AddComponent<LeaderboardPage>();
    engine::SceneObject* trophy =
        kit.Panel("Trophy", panel, {.position = {0, 400}, .size = {190, 190}}, {.color = menu::kGold, .sprite = "ui/icon_trophy"})
            ->gameObject();
    // With a world leaderboard the page has tabs where the title was, and the player's own rows
    // go on the first tab; without one it is the page it always was. While the front end still
    // asks whether there is one, the page is built for both and the title stays until it knows.
    const WorldBoard* world = scene.engine().FindService<WorldBoard>();
    // A missing service counts as no world board. In that case view stays null, so later code has
    // to test it before use.
    const bool withWorld = world && (world->enabled || world->pending);
    WorldListsView* view = withWorld ? panel->AddComponent<WorldListsView>() : nullptr;
    // Parent of the player's own rows. It is either the panel itself or an element that fills the
    // panel, so the same coordinates serve both layouts, and with tabs the whole group can be
    // hidden at once.
    engine::SceneObject* home = panel;
    if (withWorld) {
        home = kit.Element("LeaderboardMine", panel, UIPlace::Fill());
        view->mine = home;
        view->trophy = trophy;
        BuildWorld(kit, fonts, canvas, panel, *view);
    }
    // The title is built in both layouts and spans 195 to 305, almost the same strip as the tabs
    // at 217 to 307. The view is given the title so that the two need not show together.
    engine::SceneObject* title = menu::LocalLabel(kit, fonts, "LeaderboardTitle", panel, {.position = {0, 250}, .size = {760, 110}},
                                                  texts::kRecords, 76, menu::kGold)->gameObject();
    if (view) view->title = title;
    // Ties a caption and icon to the page field that will hold the number's label. The value
    // member points at the field itself, so the loop can store each label it creates straight into
    // the page.
    struct Line {
        const menu::Words* words;
        engine::Ref<engine::Text>* value;
        const char* icon;
        const char* name;
    };
    const Line lines[] = {{&texts::kBestScore, &page->bestScoreText, "ui/icon_star", "LeaderboardBest"},
                          {&texts::kLevel, &page->levelText, "rescue/mini_penguin", "LeaderboardLevel"},
                          {&texts::kFish, &page->fishText, "pickups/fish", "LeaderboardFish"}};
    // The centres are 90, -60 and -210, and the daily row below continues the same step of 150 at
    // -360. Bands are 140 high, so 10 units stay free between them.
    for (int i = 0; i < 3; ++i) {
        const float y = 90 - 150 * static_cast<float>(i);
        std::string n = std::to_string(i);
        engine::SceneObject* band = kit.Panel("Row" + n, home, {.position = {0, y}, .size = {780, 140}}, {.sprite = "ui/panel_dim"})
                                        ->gameObject();
        // The icons come from pictures of different kinds, so each keeps its proportions inside
        // the 90 by 90 box and is not stretched to fill it.
        kit.Panel("RowIcon" + n, band, {.position = {-320, 0}, .size = {90, 90}}, {.sprite = lines[i].icon})->preserveAspect = true;
        menu::LocalLabel(kit, fonts, "RowLabel" + n, band, {.position = {-80, 0}, .size = {380, 80}}, *lines[i].words, 46,
                         menu::kSnow, engine::TextAnchor::MiddleLeft);
        *lines[i].value = menu::NumberLabel(kit, fonts, lines[i].name, band, {.position = {250, 0}, .size = {240, 90}}, 62,
                                            menu::kGold, engine::TextAnchor::MiddleRight);
    }
    {
        // The day's best: its own row, with the day it was played under the row's name.
        engine::SceneObject* band =
            kit.Panel("DailyRow", home, {.position = {0, -360}, .size = {780, 140}}, {.sprite = "ui/panel_dim"})->gameObject();
        kit.Panel("DailyRowIcon", band, {.position = {-320, 0}, .size = {90, 90}}, {.color = menu::kIce, .sprite = "ui/icon_star"})
            ->preserveAspect = true;
        menu::LocalLabel(kit, fonts, "DailyRowLabel", band, {.position = {-80, 26}, .size = {380, 62}}, texts::kDailyBest, 44,
                         menu::kSnow, engine::TextAnchor::MiddleLeft);
        // The date sits under the row's label with the same left edge: the label covers -5 to 57
        // and the date -57 to -7.
        page->dailyDateText = menu::NumberLabel(kit, fonts, "LeaderboardDailyDate", band, {.position = {-80, -32}, .size = {380, 50}},
                                                40, menu::kIce, engine::TextAnchor::MiddleLeft);
        page->dailyText = menu::NumberLabel(kit, fonts, "LeaderboardDaily", band, {.position = {250, 0}, .size = {240, 90}}, 62,
                                            menu::kGold, engine::TextAnchor::MiddleRight);
    }
    // --- watching the best run again, when its record is kept ---
    const KeptRuns* kept = scene.engine().FindService<KeptRuns>();
    // The checks go from the service, to the callback being set, to its answer; calling an empty
    // std::function would throw. The answer is taken once, while the page is built, so the button
    // does not appear or vanish later.
    const bool canWatch = kept && kept->hasBest && kept->hasBest();
    if (canWatch) {
        // Watch belongs to home, so it goes away with the player's own rows, while the close
        // button belongs to the panel and stays on every tab.
        engine::Button* watch = kit.Button("WatchButton", home, {.position = {-120, -530}, .size = {260, 120}},
                                           {.sprite = "ui/button_wide_green"});
        kit.Panel("WatchIcon", watch->gameObject(), {.position = {-88, 4}, .size = {56, 56}}, {.sprite = "ui/icon_play"});
        menu::LocalLabel(kit, fonts, "WatchLabel", watch->gameObject(), {.position = {26, 4}, .size = {176, 76}}, texts::kWatch,
                         40, menu::kSnow);
        menu::ClickSound(watch);
        // The service is looked up again at the click, so no pointer from build time is kept. The
        // callback is tested too, because hasBest being set does not mean that watchBest is.
        watch->onClick.AddListener(*page, [&e = scene.engine()] {
            if (KeptRuns* k = e.FindService<KeptRuns>(); k && k->watchBest) k->watchBest();
        });
    }

    // Beside Watch the pair is centred; alone the close button is.
    engine::Button* close = kit.Button("LeaderboardClose", panel, {.position = {canWatch ? 160.f : 0.f, -530}, .size = {170, 170}},
                                       {.sprite = "ui/button_red"});
    kit.Panel("LeaderboardCloseIcon", close->gameObject(), {.size = {90, 90}}, {.sprite = "ui/icon_close"});
    SceneKit::Listen(close->onClick, *page, &LeaderboardPage::Close);
    if (view) {
        // Watch disappears with the first tab, so the close button's place depends on the tab. The
        // view gets its rectangle and the x for the first tab: 160 beside Watch, 0 without it.
        // This must stay the same expression as in the button's own placement above.
        view->close = close->gameObject()->GetComponent<engine::RectTransform>();
        view->closeXOnMine = canWatch ? 160.f : 0.f;
    }
}

}  // namespace

void RegisterLeaderboard(engine::SceneManager& scenes) {
    scenes.Register(ToIndex(SceneIndexes::LEADERBOARD), "Leaderboard", Build);
}

}  // namespace content
