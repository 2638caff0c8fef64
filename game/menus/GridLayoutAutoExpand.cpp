/*
 * Derives one square cell size from the reference resolution, the object's anchor span and the
 * grid's spacing, and hands it to the grid together with a fixed-column constraint.
 */
#include "game/menus/GridLayoutAutoExpand.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/object/RectTransform.h"
#include "platform/object/SceneObject.h"

void GridLayoutAutoExpand::RecalculateGridLayout() {
    if (!gridLayout) return;
    gridLayout->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    auto* rect = GetComponent<engine::RectTransform>();
    if (!canvasScaler || !rect || amountPerRow < 1) {
        engine::Log::Warning("GridLayoutAutoExpand on \"" + gameObject()->name() + "\": needs a screen scaler, a " +
                             "rectangle and at least one cell per row (has " + std::to_string(amountPerRow) +
                             "); cells keep their size");
        return;
    }
    float W = canvasScaler->referenceResolution.x;
    float a0 = rect->anchorMin().x, a1 = rect->anchorMax().x;
    float s = gridLayout->spacing.x;
    auto k = static_cast<float>(amountPerRow);
    // k cells have k - 1 gaps between them. With W 1000, anchors 0 to 1, spacing 20 and 3 cells
    // this gives (1000 * 0.9 - 20 * 2) / 3 = 286.67.
    float c = (W * (a1 - a0 - 0.1f) - s * (k - 1)) / k;
    gridLayout->cellSize = {c, c};
    transform()->MarkLayout();  // the grid's settings are read only when the canvas lays out
}
