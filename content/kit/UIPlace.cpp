/*
 * Fills the parent, or pins both anchors to one point so that size is the element's full size.
 */
#include "content/kit/UIPlace.h"

#include "platform/object/RectTransform.h"

namespace content {

void UIPlace::ApplyTo(engine::RectTransform& rect) const {
    if (fill) {
        rect.Stretch();
        return;
    }
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
}

}  // namespace content
