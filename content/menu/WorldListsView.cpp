/*
 * Moves the page between the player's own rows and two world lists, polling the board's version to
 * know when to redraw. Start and Update both lead into Enable, which, once the board is enabled,
 * asks for the lists and opens the player's tab. Show picks a tab and ends in Draw, which copies
 * the board's data into the page and keeps the shown runs' ids for Watch.
 */
#include "content/menu/WorldListsView.h"

#include "content/menu/WorldBoard.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"

namespace content {

void WorldListsView::Start() {
    if (refusal) refusal->SetActive(false);
    Enable();
}

void WorldListsView::Enable() {
    auto* board = engine().FindService<WorldBoard>();
    const bool on = board && board->enabled;
    if (title) title->SetActive(!on);
    for (engine::SceneObject* t : tabs)
        if (t) t->SetActive(on);
    if (!on) {
        if (lists) lists->SetActive(false);
        return;
    }
    enabled_ = true;
    Ask();
    Show(Tab::Mine);
}

void WorldListsView::Ask() {
    auto& board = engine().Service<WorldBoard>();
    board.askedAt = engine().clock().unscaledTime();
    if (board.refresh) board.refresh();
}

void WorldListsView::Update() {
    auto* board = engine().FindService<WorldBoard>();
    // The board may be enabled after Start, so this keeps looking until it is; enabled_ then stops
    // the lists being asked for every frame.
    if (!enabled_ && board && board->enabled) Enable();
    if (enabled_ && board->version != seen_) Draw();
}

// Lists asked for at 100 s are kept for a tab shown at 129 s and asked for anew at 130 s.
void WorldListsView::Show(Tab tab) {
    // A list looked at again after a while is asked for anew, so new runs and places show.
    if (tab != Tab::Mine && engine().clock().unscaledTime() - engine().Service<WorldBoard>().askedAt >= kStaleSeconds)
        Ask();
    tab_ = tab;
    if (mine) mine->SetActive(tab == Tab::Mine);
    if (lists) lists->SetActive(tab != Tab::Mine);
    for (int i = 0; i < 3; ++i)
        if (tabMarks[i]) tabMarks[i]->SetActive(i == static_cast<int>(tab));
    if (close) close->SetAnchoredPosition({tab == Tab::Mine ? closeXOnMine : 0.f, close->anchoredPosition().y});
    Draw();
}

void WorldListsView::Draw() {
    auto* board = engine().FindService<WorldBoard>();
    if (!board || !board->enabled) return;
    // Noted before refusalShown runs, so if that callback raises the version, the next Update
    // draws again.
    seen_ = board->version;
    if (!board->refusal.empty()) {
        // Said once: it stays while this page is open, and the next opening no longer shows it.
        if (refusal) refusal->SetActive(true);
        if (trophy) trophy->SetActive(false);
        if (refusalText) refusalText->text = board->refusal;
        board->refusal.clear();
        if (board->refusalShown) board->refusalShown();
    }
    // The refusal is handled before this return, so it appears on the player's own tab too.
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
        // With ten page rows and three entries, rows 3 to 9 are hidden; entries beyond the page's
        // rows are left out.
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
    // ids_ holds only the rows last drawn, in page order, so a row beyond them does nothing.
    if (!board || row < 0 || static_cast<size_t>(row) >= ids_.size() || !board->watch) return;
    board->watch(ids_[static_cast<size_t>(row)]);
}

}  // namespace content
