#include "content/kit/UIPlace.h"

#include "platform/object/RectTransform.h"

namespace content {

void UIPlace::ApplyTo(engine::RectTransform& rect) const {
    if (fill) {
        rect.Stretch();
        return;
    }
    rect.SetAnchors(anchor, anchor);
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

}  // namespace content
