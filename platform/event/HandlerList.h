#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

// The list behind Event and UIEvent. Entries keep the order they were added in. The list is
// replaced, never edited, on a change, so a change made while raising counts from the next
// raise and raising itself never allocates. An entry whose owner (its `life`, when set) has
// been destroyed is skipped, and dropped after the raise that met it.
template <class Entry>
class HandlerList {
public:
    void Add(Entry entry) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(std::move(entry));
        list_ = std::move(next);
    }
    // Removes the latest entry that matches; false if none does.
    template <class Match>
    bool RemoveLast(Match&& match) {
        if (!list_) return false;
        for (size_t i = list_->size(); i-- > 0;)
            if (match((*list_)[i])) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return true;
            }
        return false;
    }
    template <class Match>
    void RemoveAll(Match&& match) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (!match(e)) next->push_back(e);
        list_ = std::move(next);
    }
    void Clear() { list_.reset(); }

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
        std::shared_ptr<const List> current = list_;  // kept alive against changes made by handlers
        if (!current) return;
        bool sawDead = false;
        for (const Entry& e : *current) {
            if (!Alive(e)) {
                sawDead = true;
                continue;
            }
            call(e);
        }
        // A handler may have cleared the list meanwhile.
        if (sawDead && list_) DropDead();
    }

private:
    using List = std::vector<Entry>;
    static bool Alive(const Entry& e) { return !e.life || e.life->alive; }
    void DropDead() const {
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (Alive(e)) next->push_back(e);
        list_ = std::move(next);
    }

    mutable std::shared_ptr<const List> list_;
};

}  // namespace engine
