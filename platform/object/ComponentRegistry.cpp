#include "platform/object/ComponentRegistry.h"

#include <algorithm>

#include "platform/object/Component.h"

namespace engine {

namespace {
bool Earlier(const Component* a, const Component* b) { return a->creationSerial() < b->creationSerial(); }
}  // namespace

void ComponentRegistry::Join(Component* c) {
    // Components are mostly enabled in the order they were made: the end is the usual place.
    if (items_.empty() || Earlier(items_.back(), c))
        items_.push_back(c);
    else
        items_.insert(std::lower_bound(items_.begin(), items_.end(), c, Earlier), c);
    if (onJoin) onJoin(*c);
}

void ComponentRegistry::Leave(Component* c) {
    auto it = std::lower_bound(items_.begin(), items_.end(), c, Earlier);
    if (it == items_.end() || *it != c) return;
    items_.erase(it);
    if (onLeave) onLeave(*c);
}

}  // namespace engine
