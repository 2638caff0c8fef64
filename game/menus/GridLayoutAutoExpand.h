#pragma once
#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"

// Sizes the square cells of a grid of tiles to the screen: amountPerRow cells and their spacing
// fill the part of the reference width that this object's anchors span, less a tenth of the
// width for the margins. The grid keeps its own column count.
class GridLayoutAutoExpand : public engine::Component {
public:
    engine::Ref<engine::GridLayout> gridLayout;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    int32_t amountPerRow = 3;

    void Start() override { RecalculateGridLayout(); }
    void RecalculateGridLayout();
};
