#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

// The list behind Event and UIEvent. Entries keep the order they were added in. A raise walks
// the list as it was when the raise began: a change made while raising goes to a new list and
// counts from the next raise. Raising never allocates, and neither does a change made while no
// raise is running once the list has reached its size (the list is edited in place, and the
// list a finished raise left behind is kept for the next copy). An entry whose owner (its
// `life`, when set) has been destroyed is skipped, and dropped after the raise that met it.
template <class Entry>
class HandlerList {
public:
    void Add(Entry entry) { Editable().push_back(std::move(entry)); }
    // Removes the latest entry that matches; false if none does.
    template <class Match>
    bool RemoveLast(Match&& match) {
        if (!list_) return false;
        for (size_t i = list_->size(); i-- > 0;)
            if (match((*list_)[i])) {
                List& list = Editable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    template <class Match>
    void RemoveAll(Match&& match) {
        if (!list_) return;
        List& list = Editable();
        list.erase(std::remove_if(list.begin(), list.end(), match), list.end());
    }
    void Clear() {
        list_.reset();
        spare_.reset();
    }

    // Every entry, the dead ones included.
    size_t size() const { return list_ ? list_->size() : 0; }
    size_t liveCount() const {
        size_t n = 0;
        if (list_)
            for (const Entry& e : *list_)
                if (Alive(e)) ++n;
        return n;
    }

    // call(entry) for every live entry present when the raise began.
    template <class Call>
    void Raise(Call&& call) const {
        // Held for the whole raise: a change made by a handler sees it in use and copies.
        std::shared_ptr<const List> current = list_;
        if (!current) return;
        bool sawDead = false;
        for (const Entry& e : *current) {
            if (!Alive(e)) {
                sawDead = true;
                continue;
            }
            call(e);
        }
        current.reset();
        // A handler may have cleared the list meanwhile.
        if (sawDead && list_) DropDead();
    }

private:
    using List = std::vector<Entry>;
    static bool Alive(const Entry& e) { return !e.life || e.life->alive; }
    void DropDead() const {
        List& list = Editable();
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !Alive(e); }), list.end());
    }
    // The current list, ready to change: itself when no raise is walking it, else a copy made
    // in the spare list's storage when no raise holds that one either.
    List& Editable() const {
        if (list_ && list_.use_count() == 1) return *list_;
        std::shared_ptr<List> next =
            spare_ && spare_.use_count() == 1 ? std::move(spare_) : std::make_shared<List>();
        if (list_)
            next->assign(list_->begin(), list_->end());
        else
            next->clear();
        spare_ = std::move(list_);  // free again once the raise walking it ends
        list_ = std::move(next);
        return *list_;
    }

    mutable std::shared_ptr<List> list_;
    mutable std::shared_ptr<List> spare_;
};

}  // namespace engine
