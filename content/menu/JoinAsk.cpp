#include "content/menu/JoinAsk.h"

#include <chrono>

#include "content/kit/SceneKit.h"
#include "content/menu/ListNames.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuTexts.h"
#include "content/menu/WorldBoard.h"
#include "game/core/PreferenceKeys.h"
#include "platform/core/Random.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace content {

namespace {

// Names are made from the wall clock, not the game's random source, so asking does not
// change the runs that follow.
engine::Random& NameSource() {
    static engine::Random random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1);
    return random;
}

}  // namespace

void JoinAsk::Start() {
    auto& prefs = engine().Service<engine::PreferenceStore>();
    name_ = prefs.GetString(PreferenceKeys::LeaderboardName);
    if (!menu::IsListName(name_)) name_ = menu::RandomListName(NameSource(), prefs.GetString(PreferenceKeys::Language, "en"));
    if (joinName) joinName->text = name_;
    if (join) join->SetActive(false);
    Update();
}

bool JoinAsk::Wanted() const {
    const auto* board = engine().FindService<WorldBoard>();
    if (!board || !board->enabled) return false;
    if (engine().Service<engine::PreferenceStore>().HasKey(PreferenceKeys::LeaderboardJoin)) return false;
    return always || board->runHeld;
}

void JoinAsk::Update() {
    if (shown_ || !Wanted()) return;
    auto& board = engine().Service<WorldBoard>();
    if (board.asking && !(always && !board.asking->always)) return;
    if (board.asking) board.asking->Hide();
    board.asking = this;
    shown_ = true;
    if (!join) return;
    join->SetActive(true);
    if (panel) {
        panel->transform().SetLocalScale({0, 0});
        engine::Tween::Scale(panel, 1.f, 0.3f).SetEase(engine::Ease::OutBack).SetRealTime();
    }
}

void JoinAsk::Hide() {
    shown_ = false;
    if (join) join->SetActive(false);
    if (auto* board = engine().FindService<WorldBoard>(); board && board->asking == this) board->asking = nullptr;
}

void JoinAsk::OnDestroy() {
    // The pop-up goes with the scene: only the board's note of it is let go.
    if (auto* board = engine().FindService<WorldBoard>(); board && board->asking == this) board->asking = nullptr;
}

void JoinAsk::Reroll() {
    name_ = menu::RandomListName(NameSource(), engine().Service<engine::PreferenceStore>().GetString(PreferenceKeys::Language, "en"));
    if (joinName) joinName->text = name_;
}

void JoinAsk::Answer(bool yes) {
    auto& prefs = engine().Service<engine::PreferenceStore>();
    prefs.SetString(PreferenceKeys::LeaderboardJoin, yes ? "yes" : "no");
    if (yes) prefs.SetString(PreferenceKeys::LeaderboardName, name_);
    Hide();
    auto* board = engine().FindService<WorldBoard>();
    if (!board) return;
    if (yes && board->joined) board->joined();
    board->runHeld = false;
    ++board->version;
}

namespace menu {

JoinAsk* BuildJoinPopup(SceneKit& kit, const Fonts& fonts, engine::SceneObject* canvas, bool always) {
    engine::SceneObject* join = Layer(kit.Element("JoinPopup", canvas, UIPlace::Fill()));
    // On the canvas, which stays active while the pop-up waits hidden.
    auto* ask = canvas->AddComponent<JoinAsk>();
    ask->join = join;
    ask->always = always;
    TapShield(kit, "JoinShade", join);
    engine::SceneObject* box = kit.Panel("JoinPanel", join, {.size = {820, 720}}, {.sprite = "ui/panel"})->gameObject();
    ask->panel = box;
    LocalLabel(kit, fonts, "JoinTitle", box, {.position = {0, 250}, .size = {700, 100}}, texts::kJoinTitle, 64, kGold);
    LocalLabel(kit, fonts, "JoinText", box, {.position = {0, 120}, .size = {700, 140}}, texts::kJoinAsk, 42);
    ask->joinName = NumberLabel(kit, fonts, "JoinName", box, {.position = {0, -10}, .size = {700, 90}}, 60, kGold);
    engine::Button* reroll = kit.Button("JoinReroll", box, {.position = {0, -120}, .size = {340, 100}}, {.sprite = "ui/button_wide_green"});
    LocalLabel(kit, fonts, "JoinRerollLabel", reroll->gameObject(), {.position = {0, 4}, .size = {300, 80}}, texts::kNewName, 42);
    engine::Button* yes = kit.Button("JoinYes", box, {.position = {-160, -260}, .size = {260, 110}}, {.sprite = "ui/button_green"});
    LocalLabel(kit, fonts, "JoinYesLabel", yes->gameObject(), UIPlace::Fill(), texts::kYes, 46);
    engine::Button* no = kit.Button("JoinNo", box, {.position = {160, -260}, .size = {260, 110}}, {.sprite = "ui/button_red"});
    LocalLabel(kit, fonts, "JoinNoLabel", no->gameObject(), UIPlace::Fill(), texts::kNo, 46);
    for (engine::Button* b : {reroll, yes, no}) ClickSound(b);
    SceneKit::Listen(reroll->onClick, *ask, &JoinAsk::Reroll);
    yes->onClick.AddListener(*ask, [ask] { ask->Answer(true); });
    no->onClick.AddListener(*ask, [ask] { ask->Answer(false); });
    return ask;
}

}  // namespace menu

}  // namespace content
