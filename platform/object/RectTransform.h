#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"

namespace engine {

// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of itself), anchored position (pivot's offset from the anchor point) and size
// delta (size beyond the anchors' span). Units are canvas units (reference-screen pixels).
// The canvas at the root sets its own rectangle (see SetRootRect).
//
// Every change goes through a setter, which tells the canvas the element is drawn by that it
// must lay out again; a canvas nothing changed in keeps its last layout.
class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }

    void SetAnchorMin(Vec2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(Vec2 v) { Set(anchorMax_, v); }
    void SetPivot(Vec2 v) { Set(pivot_, v); }
    void SetAnchoredPosition(Vec2 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(Vec2 v) { Set(sizeDelta_, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        Set(anchorMin_, min);
        Set(anchorMax_, max);
    }
    // Stretches to fill the parent with no margins.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        Set(sizeDelta_, {0, 0});
        Set(anchoredPosition_, {0, 0});
    }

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

private:
    friend class Canvas;
    void Set(Vec2& field, Vec2 v) {
        if (field == v) return;
        field = v;
        MarkLayout();
    }
    void MarkLayout();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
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
