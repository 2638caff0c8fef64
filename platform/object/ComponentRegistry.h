#pragma once
#include <functional>
#include <vector>

namespace engine {

class Component;

// The enabled components of one kind, in creation order. The engine keeps it: a component joins
// as it is enabled (before its OnEnable runs) and leaves as it is disabled (before its OnDisable),
// destroyed or not, so a walk over it costs what it holds, not the size of the scene. Made on
// first ask by Engine::Registry<T>().
class ComponentRegistry {
public:
    const std::vector<Component*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    // Told of each arrival and departure (optional; set by the service that asked for it).
    std::function<void(Component&)> onJoin;
    std::function<void(Component&)> onLeave;

private:
    friend class Engine;
    using Match = bool (*)(Component&);
    // Room for a busy scene's worth of one kind, so enabling pooled objects in play does not grow it.
    static constexpr size_t kReserved = 64;
    explicit ComponentRegistry(Match match) : match_(match) { items_.reserve(kReserved); }
    void Join(Component* c);
    void Leave(Component* c);

    Match match_;
    std::vector<Component*> items_;
};

}  // namespace engine
