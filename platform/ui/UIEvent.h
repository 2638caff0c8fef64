#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

// The callback list of a UI control (onClick, onValueChanged). Listeners run in the order they
// were added. Raising does not allocate: it holds the current list while it runs, and a change
// made by a listener copies the list, so it counts from the next raise. A listener added with
// an owner is skipped and dropped once that owner has been destroyed.
template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) { return Add(std::move(handler), nullptr); }
    int AddListener(const Object& owner, Handler handler) { return Add(std::move(handler), owner.Life()); }
    void RemoveListener(int id) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (e.id != id) next->push_back(e);
        list_ = std::move(next);
    }
    void RemoveAllListeners() { list_.reset(); }
    int listenerCount() const { return list_ ? static_cast<int>(list_->size()) : 0; }

    void Invoke(Args... args) {
        std::shared_ptr<const List> current = list_;
        if (!current) return;
        bool dead = false;
        for (const Entry& e : *current) {
            if (e.owner && !e.owner->alive) {
                dead = true;
                continue;
            }
            e.fn(args...);
        }
        // A listener may have taken every listener off meanwhile.
        if (dead && list_) Prune();
    }

private:
    struct Entry {
        int id;
        Handler fn;
        std::shared_ptr<LifeToken> owner;
    };
    using List = std::vector<Entry>;

    int Add(Handler handler, std::shared_ptr<LifeToken> owner) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back({nextId_, std::move(handler), std::move(owner)});
        list_ = std::move(next);
        return nextId_++;
    }
    void Prune() {
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (!e.owner || e.owner->alive) next->push_back(e);
        list_ = std::move(next);
    }

    std::shared_ptr<const List> list_;
    int nextId_ = 1;
};

}  // namespace engine
