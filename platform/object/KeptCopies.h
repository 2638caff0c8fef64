#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Ref.h"

namespace engine {

class SceneObject;

// The copies of one template that were destroyed and kept for reuse (see Template::Keep): the
// engine keeps one such shelf per kept template name, fills and empties it.
struct KeptCopies {
    explicit KeptCopies(int capacity) : capacity(capacity) { parked.reserve(static_cast<size_t>(capacity)); }

    int capacity;
    // Inactive roots, in the order they were parked. A Ref, so a copy that leaves with its
    // scene reads as empty here.
    std::vector<Ref<SceneObject>> parked;

    // The root as the template made it, put back on every reuse (a life may have scaled,
    // turned or re-anchored it). Taken when the first copy is built.
    struct RootPlace {
        bool taken = false;
        size_t components = 0;  // in the whole tree: a copy that differs is not kept
        Vec2 localScale{1, 1};
        bool hasRect = false;
        struct Rect {
            Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        } rect;
    } root;
};

}  // namespace engine
