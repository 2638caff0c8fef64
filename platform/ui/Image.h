#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace engine {

struct Sprite;

// A picture (a Sprite) or, without one, a plain coloured rectangle, tinted by color.
//   preserveAspect: fit the sprite inside the rectangle keeping its proportions, centred.
//   fillAmount: the part shown, 0..1, from the left edge (a progress bar); the picture is cut,
//     not squeezed.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
    float fillAmount = 1;

    void Populate(UIDrawContext& context) override;
    // The rectangle actually covered before the fill: the whole rectangle, or the fitted one.
    Rect DrawRect(const Rect& rect) const;
};

}  // namespace engine
