#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/event/HandlerList.h"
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
        list_.RemoveAll([id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { list_.Clear(); }
    int listenerCount() const { return static_cast<int>(list_.size()); }

    void Invoke(Args... args) {
        list_.Raise([&](const Entry& e) { e.fn(args...); });
    }

private:
    struct Entry {
        int id;
        Handler fn;
        std::shared_ptr<LifeToken> life;  // the owner's, when added with one
    };

    int Add(Handler handler, std::shared_ptr<LifeToken> owner) {
        list_.Add({nextId_, std::move(handler), std::move(owner)});
        return nextId_++;
    }

    HandlerList<Entry> list_;
    int nextId_ = 1;
};

}  // namespace engine
