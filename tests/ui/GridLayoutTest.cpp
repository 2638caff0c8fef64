/*
 * Checks a grid container's placement of its children, then its column and row arithmetic alone.
 * The placement test sets an alignment, runs a layout pass and reads the cells' canvas rects,
 * which double as container coordinates because the container sits at the canvas origin.
 */
#include "platform/ui/GridLayout.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

class Grid : public UiFixture {};

TEST_F(Grid, PlacesActiveChildrenRowByRowAndAlignsTheBlock) {
    // A 1000 x 800 container at the canvas's bottom-left corner.
    SceneObject* box = Element("grid", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 800});
    auto* grid = box->AddComponent<GridLayout>();
    grid->cellSize = {200, 100};
    grid->spacing = {20, 10};
    grid->constraint = GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->padding.top = 50;
    std::vector<RectTransform*> cells;
    // Cells start 1 x 1 at the container's centre, so the 200 x 100 rects checked below must come
    // from the grid.
    for (int i = 0; i < 6; ++i)
        cells.push_back(Element("cell" + std::to_string(i), box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1, 1})
                            ->GetComponent<RectTransform>());
    cells[1]->gameObject()->SetActive(false);  // skipped: the others close up

    struct Case {
        TextAnchor alignment;
        float left, top;  // of the block, in the container (top measured down from its top edge)
    };
    // Five active cells in three columns need two rows: 640 x 210. LowerRight therefore starts 590
    // down, untouched by the top padding.
    const float blockW = 3 * 200 + 2 * 20, blockH = 2 * 100 + 10;
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 50}, Case{TextAnchor::UpperCenter, (1000 - blockW) / 2, 50},
                   Case{TextAnchor::LowerRight, 1000 - blockW, 800 - blockH}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        grid->childAlignment = c.alignment;
        ui().UpdateLayout();
        const int order[] = {0, 2, 3, 4, 5};
        for (int k = 0; k < 5; ++k) {
            Rect r = cells[static_cast<size_t>(order[k])]->CanvasRect();
            // Steps are cell plus spacing. For UpperCenter, k = 4 is column 1, row 1: x = 180 +
            // 220 = 400, top edge = 800 - 50 - 110 = 640.
            EXPECT_NEAR(r.x, c.left + (k % 3) * 220, 1e-3);
            EXPECT_NEAR(r.yMax(), 800 - c.top - (k / 3) * 110, 1e-3);
            EXPECT_NEAR(r.width, 200, 1e-3);
            EXPECT_NEAR(r.height, 100, 1e-3);
        }
    }
}

TEST_F(Grid, FlexibleFitsAsManyColumnsAsTheWidthAllows) {
    GridLayout grid;
    grid.cellSize = {300, 300};
    grid.spacing = {20, 20};
    int columns = 0, rows = 0;
    grid.GridSize(7, 1000, 0, columns, rows);  // 3 x 300 + 2 x 20 = 940 fits, 4 do not
    EXPECT_EQ(columns, 3);
    // Seven cells fill two rows of three and spill one into a third.
    EXPECT_EQ(rows, 3);
    grid.GridSize(0, 1000, 0, columns, rows);
    EXPECT_EQ(columns, 0);
}

}  // namespace
