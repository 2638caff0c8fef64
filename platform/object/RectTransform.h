#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"

namespace engine {

// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of itself), anchored position (pivot's offset from the anchor point) and size
// delta (size beyond the anchors' span). Units are canvas units (reference-screen pixels).
// The canvas at the root sets its own rectangle (see SetRootRect).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Rectangle in canvas space (origin bottom-left of the canvas, y up), without the
    // Transform's scale or rotation.
    Rect CanvasRect() const;
    Vec2 size() const { return {CanvasRect().width, CanvasRect().height}; }
    // The pivot's point in canvas space.
    Vec2 PivotPoint() const;
    // The nearest ancestor RectTransform (null at the root).
    RectTransform* parentRect() const;

    // For a canvas: its rectangle is given, not derived from a parent.
    void SetRootRect(Rect r) {
        isRoot_ = true;
        root_ = r;
    }
    bool isRoot() const { return isRoot_; }

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches to fill the parent with no margins.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

private:
    friend class Canvas;
    // Where the last layout left the Transform, so the next one can tell which side changed.
    struct Synced {
        Vec2 local;
        Transform* parent = nullptr;
    };
    Synced synced_;
    bool hasSynced_ = false;
    bool isRoot_ = false;
    Rect root_{0, 0, 1080, 1920};
};

}  // namespace engine
