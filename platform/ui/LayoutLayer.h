#pragma once
#include "platform/object/Component.h"

namespace engine {

// Marks a UI element as a layer of its own: a backdrop, a page, a pop-up or a shade that is
// meant to lie over (or under) whatever is around it. What sits inside a layer may overlap what
// lies outside it; inside one layer, elements keep clear of each other. A canvas is a layer.
// Layout checks read it; it changes nothing in drawing or taps.
//   partsOverlap: the layer is one drawing made of pieces that lie over each other (a picture
//     of a floe with penguins on it, a bar with its knob), so its contents are not held apart
//     either.
class LayoutLayer : public Component {
public:
    bool partsOverlap = false;
};

}  // namespace engine
