#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/text/TextLayout.h"

namespace engine {

class RectTransform;

// Places the active children of its object on a grid of equal cells, row by row from the top
// left: each child gets top-left anchors, the cell size and the anchored position of its cell.
// The block of cells is placed in the rectangle (less padding) by childAlignment. The canvas
// applies it every time it updates its layout.
class GridLayout : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Padding padding;

    // Columns and rows for a number of children in a rectangle of this width and height.
    void GridSize(int children, float width, float height, int& columns, int& rows) const;
    // Positions the children for the object's current rectangle size.
    void Apply(Vec2 rectSize);
    // The settings above are read when the canvas lays the object out: after changing them in
    // play, call transform()->MarkLayout().
    void OnEnable() override;
    void OnDisable() override;
    // Whether a setting differs from the last Apply's.
    bool SettingsChanged() const;

private:
    struct Settings {
        Vec2 cellSize, spacing;
        Constraint constraint;
        int constraintCount;
        TextAnchor childAlignment;
        Padding padding;
    };
    Settings Current() const { return {cellSize, spacing, constraint, constraintCount, childAlignment, padding}; }
    static bool Same(const Settings& a, const Settings& b);
    Settings applied_{};
    std::vector<RectTransform*> cells_;
};

}  // namespace engine
