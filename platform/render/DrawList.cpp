/*
 * Collects a frame's quads and puts them in drawing order.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawItem& DrawList::Add(const DrawItem& item) {
    items_.push_back(item);
    // std::sort may reorder equal elements, so this number is what keeps otherwise equal quads in
    // the order they were added.
    items_.back().sequence = static_cast<uint32_t>(items_.size() - 1);
    return items_.back();
}

void DrawList::Sort() {
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.space != b.space) return a.space < b.space;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
