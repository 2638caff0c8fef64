// Opens every scene and every page a player can reach, at the phone and desktop shapes we ship
// for, in each interface language and with the Arabic labels on, and checks what a player sees:
//
//   fit       every label's text fits its box at the size it is shown, and no line ends inside
//             a word;
//   screen    every box lies inside the screen and, on phone shapes, above the home-indicator
//             inset (a box wholly off screen is parked, waiting for its page, and not shown);
//   overlap   two shown boxes do not overlap unless one sits on the other on purpose.
//
// What sits on what on purpose, kept small: a child sits on its parent (and on every ancestor);
// an element marked with engine::LayoutLayer in its scene builder (a page, a pop-up, a card) is a
// layer, and so is each canvas and every element that covers the whole screen (a backdrop, a
// shade, the fade). Boxes in different layers may overlap, and a layer's own box may overlap
// anything; inside one layer nothing overlaps, unless the layer is marked as one drawing of
// overlapping pieces (partsOverlap). A layer's own box may also cover the safe-area inset (a
// backdrop fills the screen); its contents may not.
//
// The Screen service has no safe-area inset of its own, so phone shapes assume the home
// indicator's 34 pt at the bottom, a point being a 412th of the screen's width.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/menu/WorldBoard.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/hud/GameUIController.h"
#include "game/menus/AnimateMenuUI.h"
#include "game/menus/MainUIController.h"
#include "game/menus/SkinShopController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/LayoutLayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "game/scenes/SceneController.h"

namespace {

using engine::Rect;

struct Shape {
    int width, height;
    bool phone;
};
const Shape kShapes[] = {{412, 915, true}, {540, 960, true}, {720, 1280, true}, {768, 1024, false}};

struct Language {
    const char* name;
    const char* code;
    bool arabicLabels;
};
const Language kLanguages[] = {{"English", "en", false}, {"French", "fr", false},  {"Portuguese", "pt", false},
                               {"Spanish", "es", false}, {"German", "de", false}, {"Arabic labels", "en", true}};

// A headless engine with the game's scenes, at one shape and language.
class Game {
public:
    Game(const Shape& shape, const Language& language) {
        GameManager::ResetClassFields();
        // The menu's page flags are class-wide: a page left open by the last engine would
        // take this one's back key.
        MainUIController::settings_opened = MainUIController::store_opened = false;
        MainUIController::About_opened = MainUIController::Tutorial_opened = false;
        engine.Service<engine::Screen>().SetSize(shape.width, shape.height);
        engine.Service<engine::Input>();
        engine.Service<engine::UISystem>();
        engine.Service<engine::AudioSystem>();
        engine.Service<engine::DeviceService>();
        content::RegisterScenes(engine.Service<engine::SceneManager>());
        auto& prefs = engine.Service<engine::PreferenceStore>();
        prefs.SetString(PreferenceKeys::Language, language.code);
        prefs.SetString(PreferenceKeys::Lang, language.arabicLabels ? "ar" : "en");
        prefs.SetInt(PreferenceKeys::Story, 1);
    }
    ~Game() { GameManager::ResetClassFields(); }

    engine::PreferenceStore& prefs() { return engine.Service<engine::PreferenceStore>(); }
    engine::SceneManager& scenes() { return engine.Service<engine::SceneManager>(); }
    void Open(int scene) {
        scenes().LoadSceneNow(scene);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    // Runs until `name` is active (at most `limit` frames); false if it never is.
    bool Until(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (engine.Service<engine::UISystem>().FindActive(name)) return true;
            Frames(1);
        }
        return false;
    }
    // Taps the control on the active object `name` as a finger would; false if there is none.
    bool Press(const std::string& name) {
        engine::SceneObject* o = engine.Service<engine::UISystem>().FindActive(name);
        if (!o) return false;
        engine::PointerClickHandler* target = nullptr;
        for (const auto& c : o->components())
            if (auto* handler = dynamic_cast<engine::PointerClickHandler*>(c.get())) target = handler;
        if (!target) return false;
        target->OnPointerClick({});
        return true;
    }

    engine::Engine engine;
};

// A page: how to reach it from a fresh engine; false if it could not be reached.
struct Page {
    const char* name;
    std::function<bool(Game&)> open;
};

bool Menu(Game& g) {
    g.Open(3);
    g.Frames(60);
    return AnimateMenuUI::ins.Get() != nullptr;
}
bool MenuPage(Game& g, void (AnimateMenuUI::*open)()) {
    if (!Menu(g)) return false;
    (AnimateMenuUI::ins.Get()->*open)();
    g.Frames(70);
    return true;
}
bool Shop(Game& g, int coins) {
    g.prefs().SetInt(PreferenceKeys::Coins, coins);
    if (!Menu(g) || !MainUIController::ins) return false;
    MainUIController::ins.Get()->OpenSkinsShop();
    g.Frames(60);
    return SkinShopController::ins.Get() != nullptr;
}
bool Run(Game& g) {
    g.prefs().SetInt(PreferenceKeys::FirstGame, 1);
    g.prefs().SetInt(PreferenceKeys::FirstPenguin, 1);
    g.Open(5);
    g.Frames(90);
    return GameUIController::Instance.Get() != nullptr;
}

// The records page with a world leaderboard: the lists filled as a server's answers would (the
// widest names a list takes, the longest scores), in a state, on a tab.
bool WorldPage(Game& g, content::WorldList::State state, const char* tab, bool asked = true, bool refusal = false) {
    auto& board = g.engine.Service<content::WorldBoard>();
    board.enabled = true;
    for (content::WorldList* list : {&board.world, &board.today}) {
        list->state = state;
        list->reason = "the record claims score 9 level 1 fish 0, its replay reaches score 6 level 1 fish 0";
        list->rows.clear();
        for (int i = 0; i < 10; ++i) list->rows.push_back({.id = i + 1, .name = "WWWWWWWWWWWWWWWW", .score = 9999999, .place = i + 1});
        list->playerPlace = 999999;
    }
    if (refusal) board.refusal = "the stored value Level is 2000000, outside 1 to 1000000; the run is not counted as sent";
    if (asked) g.prefs().SetString(PreferenceKeys::LeaderboardJoin, "yes");
    if (!Menu(g) || !MainUIController::ins) return false;
    MainUIController::ins.Get()->OpenLeaderboard();
    g.Frames(60);
    if (tab && !g.Press(tab)) return false;
    g.Frames(2);
    return true;
}

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"logo", [](Game& g) { g.Open(0); return true; }},
        {"splash", [](Game& g) { g.Open(1); g.Frames(10); return true; }},
        // All four screens grown in (1.15 s each), before the story moves on to the menu.
        {"story", [](Game& g) {
             g.Open(2);
             g.Frames(235);
             engine::SceneObject* last = g.engine.Service<engine::UISystem>().FindActive("StoryScreen3");
             return last && last->transform().localScale().x > 0.99f;
         }},
        {"menu", Menu},
        {"settings", [](Game& g) { return MenuPage(g, &AnimateMenuUI::OpenSettingsPage); }},
        {"about", [](Game& g) { return MenuPage(g, &AnimateMenuUI::OpenSettingsPage) && (AnimateMenuUI::ins->OpenAboutPage(), g.Frames(70), true); }},
        {"how to play", [](Game& g) { return MenuPage(g, &AnimateMenuUI::OpenSettingsPage) && (AnimateMenuUI::ins->OpenTutorialPage(), g.Frames(70), true); }},
        {"rewards", [](Game& g) { return MenuPage(g, &AnimateMenuUI::OpenRewards); }},
        {"quit pop-up", [](Game& g) {
             if (!Menu(g)) return false;
             g.engine.Service<engine::Input>().QueueBack();
             g.Frames(60);
             return g.Until("Quit_Ground", 1);
         }},
        {"leaderboard", [](Game& g) {
             if (!Menu(g) || !MainUIController::ins) return false;
             MainUIController::ins.Get()->OpenLeaderboard();
             g.Frames(60);
             return true;
         }},
        // The day's best stored: its row shows a day and a score.
        {"leaderboard: day's best", [](Game& g) {
             g.prefs().SetString(PreferenceKeys::DailyBestDate, "2026-12-25");
             g.prefs().SetInt(PreferenceKeys::DailyBest, 123456);
             if (!Menu(g) || !MainUIController::ins) return false;
             MainUIController::ins.Get()->OpenLeaderboard();
             g.Frames(60);
             return g.Until("LeaderboardDaily", 1);
         }},
        {"leaderboard: asked to take part", [](Game& g) {
             return WorldPage(g, content::WorldList::State::Loading, nullptr, false) && g.Until("JoinPopup", 1);
         }},
        // Back on the menu after the first finished run with a server set: asked there.
        {"menu: asked to take part after a run", [](Game& g) {
             auto& board = g.engine.Service<content::WorldBoard>();
             board.enabled = true;
             board.runHeld = true;
             return Menu(g) && g.Until("JoinPopup", 60) && (g.Frames(30), true);
         }},
        {"leaderboard: mine, a run refused", [](Game& g) {
             return WorldPage(g, content::WorldList::State::Loading, "RecordsTabMine", true, true) && g.Until("RunRefused", 1);
         }},
        {"leaderboard: world list", [](Game& g) {
             return WorldPage(g, content::WorldList::State::Ready, "RecordsTabWorld") && g.Until("WorldRow9", 1) &&
                    g.Until("WorldPlaceLine", 1);
         }},
        {"leaderboard: today loading", [](Game& g) {
             return WorldPage(g, content::WorldList::State::Loading, "RecordsTabToday") && g.Until("WorldLoading", 1);
         }},
        {"leaderboard: offline", [](Game& g) {
             return WorldPage(g, content::WorldList::State::Offline, "RecordsTabWorld") && g.Until("WorldOffline", 1);
         }},
        {"leaderboard: list refused", [](Game& g) {
             return WorldPage(g, content::WorldList::State::Refused, "RecordsTabToday") && g.Until("WorldRefused", 1);
         }},
        {"shop", [](Game& g) { return Shop(g, 0); }},
        {"shop: buy", [](Game& g) { return Shop(g, 999) && g.Press("Skin1") && g.Until("ConfirmBuyScreen", 30) && (g.Frames(40), true); }},
        {"shop: not enough fish", [](Game& g) { return Shop(g, 0) && g.Press("Skin1") && g.Until("NoCurrencyScreen", 30) && (g.Frames(40), true); }},
        {"run", Run},
        {"pause", [](Game& g) { return Run(g) && (GameUIController::Instance->Pause(), g.Frames(40), g.Until("PausePanel", 1)); }},
        {"end page", [](Game& g) {
             g.prefs().SetInt(PreferenceKeys::Coins, 100);
             if (!Run(g) || !GameManager::Instance) return false;
             GameManager::Instance->PlayerImpact();
             g.Frames(60);
             return true;
         }},
        // A daily run's end: no revive offered, with fish enough for one.
        {"daily end page", [](Game& g) {
             g.prefs().SetInt(PreferenceKeys::Coins, 100);
             g.prefs().SetInt(PreferenceKeys::FirstGame, 1);
             g.prefs().SetInt(PreferenceKeys::FirstPenguin, 1);
             if (!Menu(g) || !g.Press("DailyButton")) return false;
             g.Frames(150);
             if (!GameManager::Instance || !GameUIController::Instance) return false;
             GameManager::Instance->PlayerImpact();
             g.Frames(60);
             return g.Until("EndPanel", 1) && !g.engine.Service<engine::UISystem>().FindActive("WatchAdButton");
         }},
        {"first tutorial card", [](Game& g) {
             g.Open(5);
             return g.Until("BeforeGateTutorial") && (g.Frames(30), true);
         }},
        {"rescue tutorial card", [](Game& g) {
             g.prefs().SetInt(PreferenceKeys::FirstGame, 1);
             g.Open(5);
             g.Frames(90);
             g.scenes().LoadScene(6, engine::LoadSceneMode::Additive);
             return g.Until("TrappedPenguin") && (g.Frames(30), true);
         }},
    };
    return pages;
}

struct Box {
    engine::SceneObject* object;
    engine::Graphic* graphic;
    Rect screen;  // pixels, origin bottom-left
    engine::SceneObject* layer;
    bool isLayer;
};

bool IsAncestor(const engine::SceneObject* a, const engine::SceneObject* b) {
    for (const engine::Transform* t = b->transform().parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

std::string PathOf(const engine::SceneObject* o) {
    std::string path = o->name();
    for (const engine::Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

using ScreenRects = std::map<const engine::SceneObject*, Rect>;

bool CoversScreen(const Rect& r, float W, float H) { return r.x <= 1 && r.y <= 1 && r.x + r.width >= W - 1 && r.y + r.height >= H - 1; }

engine::SceneObject* LayerOf(engine::SceneObject* o, const ScreenRects& rects, float W, float H) {
    for (engine::SceneObject* at = o; at; at = at->transform().parent() ? at->transform().parent()->gameObject() : nullptr) {
        if (at->GetComponent<engine::LayoutLayer>() || at->GetComponent<engine::Canvas>()) return at;
        auto r = rects.find(at);
        if (r != rects.end() && CoversScreen(r->second, W, H)) return at;
    }
    return nullptr;
}

bool Shown(const engine::Graphic& g) {
    if (!g.isActiveAndEnabled() || g.color.a < 0.02f) return false;
    if (auto* text = dynamic_cast<const engine::Text*>(&g)) return !text->text.empty();
    if (auto* image = dynamic_cast<const engine::Image*>(&g)) return image->fillAmount > 0;
    return true;
}

std::string Fmt(const Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x" << std::lround(r.height) << "]";
    return s.str();
}

// What the player would see wrong on the current screen.
std::vector<std::string> Problems(Game& g, const Shape& shape) {
    const float W = static_cast<float>(shape.width), H = static_cast<float>(shape.height);
    ScreenRects rects;
    std::vector<std::pair<engine::SceneObject*, engine::Graphic*>> shown;
    for (engine::Canvas* canvas : g.engine.Service<engine::UISystem>().canvases()) {
        canvas->UpdateLayout();
        for (const engine::CanvasNode& node : canvas->nodes()) {
            if (!node.rect) continue;
            const engine::Affine2 m = canvas->NodeToScreen(node);
            const Rect& r = node.canvasRect;
            engine::Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                                 m.Apply({r.x + r.width, r.y + r.height})};
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const engine::Vec2& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            rects[node.object] = {x0, y0, x1 - x0, y1 - y0};
            auto* graphic = node.object->GetComponent<engine::Graphic>();
            if (graphic && Shown(*graphic) && x1 - x0 >= 1 && y1 - y0 >= 1) shown.emplace_back(node.object, graphic);
        }
    }
    std::vector<Box> boxes;
    for (auto [object, graphic] : shown) {
        engine::SceneObject* layer = LayerOf(object, rects, W, H);
        boxes.push_back({object, graphic, rects[object], layer, layer == object});
    }
    std::vector<std::string> out;
    const float bottomInset = shape.phone ? 34.0f * W / 412.0f : 0.0f;
    std::vector<const Box*> onScreen;
    for (const Box& b : boxes) {
        const Rect& r = b.screen;
        const float slack = 0.5f;
        if (r.x + r.width <= 0 || r.x >= W || r.y + r.height <= 0 || r.y >= H) continue;  // parked off screen
        onScreen.push_back(&b);
        if (r.x < -slack || r.y < -slack || r.x + r.width > W + slack || r.y + r.height > H + slack) {
            if (!b.isLayer) out.push_back("leaves the screen: " + PathOf(b.object) + " " + Fmt(r));
        } else if (!b.isLayer && r.y < bottomInset - slack) {
            out.push_back("in the bottom safe-area inset: " + PathOf(b.object) + " " + Fmt(r));
        }
        if (auto* text = dynamic_cast<engine::Text*>(b.graphic)) {
            const engine::TextLayout& layout = text->Layout();
            if (layout.brokeInsideWord())
                out.push_back("breaks inside a word: " + PathOf(b.object) + " \"" + text->text + "\"");
            else if (layout.overflows())
                out.push_back("text does not fit its box: " + PathOf(b.object) + " \"" + text->text + "\"");
        }
    }
    for (size_t i = 0; i < onScreen.size(); ++i)
        for (size_t j = i + 1; j < onScreen.size(); ++j) {
            const Box& a = *onScreen[i];
            const Box& b = *onScreen[j];
            if (a.layer != b.layer || a.isLayer || b.isLayer) continue;
            if (auto* marked = a.layer ? a.layer->GetComponent<engine::LayoutLayer>() : nullptr; marked && marked->partsOverlap)
                continue;
            if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            const float w = std::min(a.screen.x + a.screen.width, b.screen.x + b.screen.width) - std::max(a.screen.x, b.screen.x);
            const float h = std::min(a.screen.y + a.screen.height, b.screen.y + b.screen.height) - std::max(a.screen.y, b.screen.y);
            if (w > 1.5f && h > 1.5f) out.push_back("overlap: " + PathOf(a.object) + " " + Fmt(a.screen) + " and " + PathOf(b.object) + " " + Fmt(b.screen));
        }
    return out;
}

// One test per page, so the pages are checked side by side; each goes through every shape and
// language and lists every fault it finds.
class LayoutCheck : public ::testing::TestWithParam<size_t> {};

TEST_P(LayoutCheck, FitsEveryShapeAndLanguage) {
    const Page& page = Pages()[GetParam()];
    std::vector<std::string> failures;
    for (const Shape& shape : kShapes)
        for (const Language& language : kLanguages) {
            const std::string where = std::string(page.name) + " at " + std::to_string(shape.width) + "x" +
                                      std::to_string(shape.height) + " in " + language.name + ": ";
            Game game(shape, language);
            if (!page.open(game)) {
                failures.push_back(where + "the page could not be opened");
                continue;
            }
            for (const std::string& p : Problems(game, shape)) failures.push_back(where + p);
        }
    std::string report;
    for (const std::string& f : failures) report += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " layout faults:\n" << report;
}

std::string PageName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name;
    for (char c : std::string(Pages()[info.param].name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutCheck, ::testing::Range<size_t>(0, Pages().size()), PageName);

}  // namespace
