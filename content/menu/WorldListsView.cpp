#include "content/menu/WorldListsView.h"

#include <chrono>

#include "content/menu/ListNames.h"
#include "content/menu/WorldBoard.h"
#include "game/core/PreferenceKeys.h"
#include "platform/core/Random.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace content {

namespace {

// Names are made from the wall clock, not the game's random source, so asking does not
// change the runs that follow.
engine::Random& NameSource() {
    static engine::Random random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1);
    return random;
}

}  // namespace

void WorldListsView::Start() {
    auto* board = engine().FindService<WorldBoard>();
    if (!board || !board->enabled) return;
    auto& prefs = engine().Service<engine::PreferenceStore>();
    name_ = prefs.GetString(PreferenceKeys::LeaderboardName);
    if (!menu::IsListName(name_)) name_ = menu::RandomListName(NameSource(), prefs.GetString(PreferenceKeys::Language, "en"));
    if (join) join->SetActive(!prefs.HasKey(PreferenceKeys::LeaderboardJoin));
    if (joinName) joinName->text = name_;
    if (board->refresh) board->refresh();
    if (refusal) refusal->SetActive(false);
    Show(Tab::Mine);
}

void WorldListsView::Update() {
    auto* board = engine().FindService<WorldBoard>();
    if (board && board->enabled && board->version != seen_) Draw();
}

void WorldListsView::Show(Tab tab) {
    tab_ = tab;
    if (mine) mine->SetActive(tab == Tab::Mine);
    if (lists) lists->SetActive(tab != Tab::Mine);
    for (int i = 0; i < 3; ++i)
        if (tabMarks[i]) tabMarks[i]->SetActive(i == static_cast<int>(tab));
    Draw();
}

void WorldListsView::Draw() {
    auto* board = engine().FindService<WorldBoard>();
    if (!board || !board->enabled) return;
    seen_ = board->version;
    if (!board->refusal.empty()) {
        // Said once: it stays while this page is open, and the next opening no longer shows it.
        if (refusal) refusal->SetActive(true);
        if (trophy) trophy->SetActive(false);
        if (refusalText) refusalText->text = board->refusal;
        board->refusal.clear();
        if (board->refusalShown) board->refusalShown();
    }
    if (tab_ == Tab::Mine) return;
    const WorldList& list = tab_ == Tab::World ? board->world : board->today;
    using State = WorldList::State;
    if (loading) loading->SetActive(list.state == State::Loading);
    if (offline) offline->SetActive(list.state == State::Offline);
    if (refused) refused->SetActive(list.state == State::Refused);
    if (reason) reason->text = list.reason;
    if (empty) empty->SetActive(list.state == State::Ready && list.rows.empty());
    ids_.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool shown = list.state == State::Ready && i < list.rows.size();
        rows[i].object->SetActive(shown);
        if (!shown) continue;
        const WorldList::Row& r = list.rows[i];
        ids_.push_back(r.id);
        rows[i].place->text = std::to_string(r.place);
        rows[i].name->text = r.name;
        rows[i].score->text = std::to_string(r.score);
    }
    if (placeLine) placeLine->SetActive(list.playerPlace > 0);
    if (placeValue) placeValue->text = std::to_string(list.playerPlace);
}

void WorldListsView::Watch(int row) {
    auto* board = engine().FindService<WorldBoard>();
    if (!board || row < 0 || static_cast<size_t>(row) >= ids_.size() || !board->watch) return;
    board->watch(ids_[static_cast<size_t>(row)]);
}

void WorldListsView::Reroll() {
    name_ = menu::RandomListName(NameSource(), engine().Service<engine::PreferenceStore>().GetString(PreferenceKeys::Language, "en"));
    if (joinName) joinName->text = name_;
}

void WorldListsView::Answer(bool yes) {
    auto& prefs = engine().Service<engine::PreferenceStore>();
    prefs.SetString(PreferenceKeys::LeaderboardJoin, yes ? "yes" : "no");
    if (yes) prefs.SetString(PreferenceKeys::LeaderboardName, name_);
    if (join) join->SetActive(false);
    if (auto* board = engine().FindService<WorldBoard>(); yes && board && board->joined) board->joined();
}

}  // namespace content
