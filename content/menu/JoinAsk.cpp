/*
 * Asks the player once whether to join the leaderboard, and under which name. Update runs each
 * frame: it takes typed text while the name is edited and shows the pop-up when Wanted allows it.
 * Several asks can exist, so WorldBoard's asking pointer records which one is up, and Hide and
 * OnDestroy give it back. Answer stores the choice, whose key ends all further asking, then tells
 * the board. BuildJoinPopup lays out the panel and wires its buttons to these methods.
 */
#include "content/menu/JoinAsk.h"

#include <chrono>

#include "content/kit/SceneKit.h"
#include "content/menu/ListNames.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuTexts.h"
#include "content/menu/WorldBoard.h"
#include "game/core/NameCharacters.h"
#include "game/core/PreferenceKeys.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/text/Utf8.h"

namespace content {

namespace {

// Names are made from the wall clock, not the game's random source, so asking does not
// change the runs that follow.
engine::Random& NameSource() {
    // The lowest bit is forced on so the seed cannot be zero. Being static, the source is seeded
    // once, at first use, and later names carry on from it.
    static engine::Random random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1);
    return random;
}

}  // namespace

void JoinAsk::Start() {
    auto& prefs = engine().Service<engine::PreferenceStore>();
    name_ = prefs.GetString(PreferenceKeys::LeaderboardName);
    // A stored name that fails the check is replaced by a random one, but only in memory: the
    // preference is written when the player answers yes.
    if (!menu::IsListName(name_)) name_ = menu::RandomListName(NameSource(), prefs.GetString(PreferenceKeys::Language, "en"));
    if (joinName) joinName->text = name_;
    if (join) join->SetActive(false);
    // Run at once, so a pop-up that is already due does not wait for the next update.
    Update();
}

bool JoinAsk::Wanted() const {
    const auto* board = engine().FindService<WorldBoard>();
    if (!board || !board->enabled) return false;
    // Having the key is what counts, not its value, so a "no" ends the asking just as a "yes"
    // does.
    if (engine().Service<engine::PreferenceStore>().HasKey(PreferenceKeys::LeaderboardJoin)) return false;
    return always || board->runHeld;
}

void JoinAsk::Update() {
    if (editing_) Type();
    if (shown_ || !Wanted()) return;
    auto& board = engine().Service<WorldBoard>();
    // An ask marked always may take over from one that is not; in any other pairing the one
    // already up stays. The loser is hidden through its own Hide, which resets its shown_, so it
    // can come up later if still wanted.
    if (board.asking && !(always && !board.asking->always)) return;
    if (board.asking) board.asking->Hide();
    board.asking = this;
    shown_ = true;
    if (!join) return;
    join->SetActive(true);
    if (panel) {
        panel->transform().SetLocalScale({0, 0});
        // Runs on real time, so the panel still opens when game time is slowed or stopped.
        engine::Tween::Scale(panel, 1.f, 0.3f).SetEase(engine::Ease::OutBack).SetRealTime();
    }
}

void JoinAsk::Edit() {
    if (editing_) return;
    editing_ = true;
    // The field empties for the player's own name; left empty, the name it had comes back.
    before_ = name_;
    name_.clear();
    // Text input stays on until it is turned off again, which StopEditing and OnDestroy do.
    engine().Service<engine::Input>().SetTextWanted(true);
    ShowName();
}

void JoinAsk::StopEditing() {
    if (!editing_) return;
    editing_ = false;
    engine().Service<engine::Input>().SetTextWanted(false);
    while (!name_.empty() && name_.back() == ' ') name_.pop_back();
    // Checked after the trailing spaces are cut, so a name of nothing usable falls back to the one
    // held before editing began.
    if (!menu::IsListName(name_)) name_ = before_;
    ShowName();
}

void JoinAsk::Type() {
    const engine::Input& input = engine().Service<engine::Input>();
    const std::string_view typed = input.typedText();
    int length = 0;
    // Counts characters, not bytes, because the limit is compared per character: "né" is three
    // bytes but counts as two.
    for (size_t at = 0; at < name_.size();) engine::Utf8::Next(name_, at), ++length;
    for (size_t at = 0; at < typed.size();) {
        const char32_t c = engine::Utf8::Next(typed, at);
        // A name may not start with a space; what it may not hold is not taken at all.
        if (!PlayerNames::IsNameCharacter(c) || (c == ' ' && name_.empty()) || length >= PlayerNames::kMaxLength) continue;
        engine::Utf8::Append(name_, c);
        ++length;
    }
    // Backspaces are applied after this frame's typed text. UTF-8 continuation bytes go first and
    // then the lead byte, so one backspace on "né" removes both bytes of the é and leaves "n".
    for (int i = 0; i < input.backspacesTyped() && !name_.empty(); ++i) {
        while (!name_.empty() && (static_cast<unsigned char>(name_.back()) & 0xC0) == 0x80) name_.pop_back();
        if (!name_.empty()) name_.pop_back();
    }
    if (input.enterTyped()) StopEditing();
    else ShowName();
}

void JoinAsk::ShowName() {
    // The caret follows unscaled time, doubled and cut to a whole number: at 3.2 s that gives 6,
    // even, so it shows; at 3.6 s it gives 7 and is hidden.
    if (!joinName) return;
    // A caret that blinks twice a second while the name is typed into.
    const bool caret = editing_ && static_cast<long long>(engine().clock().unscaledTime() * 2) % 2 == 0;
    // Hidden, the caret is still there in clear, so the centred name does not move as it blinks.
    const std::string shown = editing_ ? name_ + (caret ? "|" : "<color=#00000000>|</color>") : name_;
    // Written only on a change, as this runs each frame while editing and the text differs only on
    // typing or a blink.
    if (joinName->text != shown) joinName->text = shown;
}

void JoinAsk::Hide() {
    StopEditing();
    // With shown_ cleared, the next Update may open the pop-up again if it is still wanted. Answer
    // avoids that by storing the key before it calls this.
    shown_ = false;
    if (join) join->SetActive(false);
    if (auto* board = engine().FindService<WorldBoard>(); board && board->asking == this) board->asking = nullptr;
}

void JoinAsk::OnDestroy() {
    // The input service outlives this component, so its text mode has to be ended here if the
    // scene goes in the middle of typing.
    if (editing_) engine().Service<engine::Input>().SetTextWanted(false);
    // The pop-up goes with the scene: only the board's note of it is let go.
    if (auto* board = engine().FindService<WorldBoard>(); board && board->asking == this) board->asking = nullptr;
}

void JoinAsk::Reroll() {
    // Editing ends first, otherwise the next frame's typing would go on changing the new name.
    StopEditing();
    name_ = menu::RandomListName(NameSource(), engine().Service<engine::PreferenceStore>().GetString(PreferenceKeys::Language, "en"));
    if (joinName) joinName->text = name_;
}

void JoinAsk::Answer(bool yes) {
    // Settles the name before it is saved: pressing yes with an emptied field stores the name from
    // before editing.
    StopEditing();
    auto& prefs = engine().Service<engine::PreferenceStore>();
    prefs.SetString(PreferenceKeys::LeaderboardJoin, yes ? "yes" : "no");
    if (yes) prefs.SetString(PreferenceKeys::LeaderboardName, name_);
    Hide();
    auto* board = engine().FindService<WorldBoard>();
    if (!board) return;
    // Called once both preferences are written, so the callback can read them, and while runHeld
    // still has its old value. A "no" skips the callback but clears runHeld too.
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
    // The name stands in a field: a tap on it types a name of the player's own.
    engine::Button* field = kit.Button("JoinNameField", box, {.position = {0, 0}, .size = {600, 84}}, {.sprite = "ui/panel_dim"});
    ask->joinName = NumberLabel(kit, fonts, "JoinName", field->gameObject(), {.size = {580, 84}}, 58, kGold);
    LocalLabel(kit, fonts, "JoinTypeHint", box, {.position = {0, -66}, .size = {700, 40}}, texts::kTypeName, 28, kIce);
    engine::Button* reroll = kit.Button("JoinReroll", box, {.position = {0, -140}, .size = {340, 90}}, {.sprite = "ui/button_wide_green"});
    LocalLabel(kit, fonts, "JoinRerollLabel", reroll->gameObject(), {.position = {0, 4}, .size = {300, 80}}, texts::kNewName, 42);
    engine::Button* yes = kit.Button("JoinYes", box, {.position = {-160, -260}, .size = {260, 110}}, {.sprite = "ui/button_green"});
    LocalLabel(kit, fonts, "JoinYesLabel", yes->gameObject(), UIPlace::Fill(), texts::kYes, 46);
    engine::Button* no = kit.Button("JoinNo", box, {.position = {160, -260}, .size = {260, 110}}, {.sprite = "ui/button_red"});
    LocalLabel(kit, fonts, "JoinNoLabel", no->gameObject(), UIPlace::Fill(), texts::kNo, 46);
    for (engine::Button* b : {field, reroll, yes, no}) ClickSound(b);
    SceneKit::Listen(field->onClick, *ask, &JoinAsk::Edit);
    SceneKit::Listen(reroll->onClick, *ask, &JoinAsk::Reroll);
    // Listen binds a method that takes just the event's own arguments, and Answer needs a bool, so
    // these two use lambdas, with ask as the owning listener.
    yes->onClick.AddListener(*ask, [ask] { ask->Answer(true); });
    no->onClick.AddListener(*ask, [ask] { ask->Answer(false); });
    return ask;
}

}  // namespace menu

}  // namespace content
