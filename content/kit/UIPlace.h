#pragma once
#include "platform/core/Math.h"

namespace engine {
class RectTransform;
}

namespace content {

// Where a UI element sits in its parent, in reference-screen pixels: the pivot's offset from an
// anchor point (fractions of the parent, the centre by default), and the element's size.
// Written with designated initialisers: {.position = {0, 600}, .size = {500, 160}}.
struct UIPlace {
    engine::Vec2 position{};
    engine::Vec2 size{100, 100};
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    // Fills the parent (anchors at its corners, no margins); position and size are ignored.
    bool fill = false;

    static UIPlace Fill() { return UIPlace{.fill = true}; }
    void ApplyTo(engine::RectTransform& rect) const;
};

}  // namespace content
