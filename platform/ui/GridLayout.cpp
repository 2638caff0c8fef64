/*
 * Computes how many columns and rows a set of children needs, then writes anchors, size and
 * position into each child's RectTransform. Apply collects the children that count, asks GridSize
 * for the shape, aligns the whole block and walks the cells by index. It also records the settings
 * it used, so that SettingsChanged can compare them with the current ones.
 */
#include "platform/ui/GridLayout.h"

#include <cmath>

#include "platform/object/RectTransform.h"
#include "platform/object/SceneObject.h"

namespace engine {

void GridLayout::GridSize(int children, float width, float height, int& columns, int& rows) const {
    columns = rows = 0;
    if (children <= 0) return;
    // A count below 1 is raised to 1, which also keeps the divisions below from dividing by zero.
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::min(count, children);
        // Rounds up: 7 children with a count of 3 give (7 + 2) / 3 = 3 rows.
        rows = (children + count - 1) / count;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::min(count, children);
        columns = (children + count - 1) / count;
    } else {
        float inner = width - padding.left - padding.right;
        float step = cellSize.x + spacing.x;
        // The last column needs no gap after it, so one spacing is added before dividing: an inner
        // width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps a
        // float result just under a whole number from losing a column.
        int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step + 0.001f)) : children;
        // At least one column remains even when the rectangle is narrower than a cell.
        columns = std::max(1, std::min(fit, children));
        rows = (children + columns - 1) / columns;
    }
    (void)height;
}

void GridLayout::OnEnable() { transform()->MarkLayout(); }
void GridLayout::OnDisable() { transform()->MarkLayout(); }

// A new setting must be added here as well as to Settings and Current, or changing it goes
// unnoticed.
bool GridLayout::Same(const Settings& a, const Settings& b) {
    return a.cellSize == b.cellSize && a.spacing == b.spacing && a.constraint == b.constraint &&
           a.constraintCount == b.constraintCount && a.childAlignment == b.childAlignment &&
           a.padding.left == b.padding.left && a.padding.right == b.padding.right && a.padding.top == b.padding.top &&
           a.padding.bottom == b.padding.bottom;
}

bool GridLayout::SettingsChanged() const { return !Same(applied_, Current()); }

void GridLayout::Apply(Vec2 rectSize) {
    // Recorded before the early return, so an empty grid also counts as applied.
    applied_ = Current();
    std::vector<RectTransform*>& cells = cells_;
    cells.clear();
    for (Transform* child : transform()->children()) {
        SceneObject* o = child->gameObject();
        // A skipped child leaves no gap, because the index in cells decides the place.
        if (!o->activeSelf() || o->markedForDestroy()) continue;
        if (auto* rt = o->GetComponent<RectTransform>()) cells.push_back(rt);
    }
    int columns = 0, rows = 0;
    GridSize(static_cast<int>(cells.size()), rectSize.x, rectSize.y, columns, rows);
    if (columns == 0) return;
    // n cells have n - 1 gaps between them: 3 columns of 100 with gaps of 10 are 320 wide.
    Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    // The alignment value counts row by row in threes: 5 gives column 2 and row 1, so factors of 1
    // and 0.5 of the free space.
    int col = static_cast<int>(childAlignment) % 3;
    int row = static_cast<int>(childAlignment) / 3;
    float innerW = rectSize.x - padding.left - padding.right;
    float innerH = rectSize.y - padding.top - padding.bottom;
    float startX = padding.left + (innerW - block.x) * (col * 0.5f);
    float startY = padding.top + (innerH - block.y) * (row * 0.5f);
    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform* rt = cells[i];
        int c = static_cast<int>(i) % columns;
        int r = static_cast<int>(i) / columns;
        float x = startX + c * (cellSize.x + spacing.x);
        float y = startY + r * (cellSize.y + spacing.y);
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(cellSize);
        // y grows downwards here but upwards in the anchored position, hence the minus. The pivot
        // is measured from the bottom, hence 1 - pivot: a 100 by 100 cell at (110, 0) with a
        // centred pivot goes to (160, -50).
        rt->SetAnchoredPosition({x + cellSize.x * rt->pivot().x, -(y + cellSize.y * (1 - rt->pivot().y))});
    }
}

}  // namespace engine
