/*
 * Holds a constrained number and moves the fill and handle anchors to match it. A tap or drag
 * point is mapped into the slider's rectangle, becomes a fraction, and ends in SetValue, which
 * updates the visuals before it tells the listeners.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

float Slider::Constrain(float v) const {
    // The range may run backwards, with minValue above maxValue, but the clamp needs ordered
    // bounds.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through comparisons and never equal the stored value.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Constrain(v);
    // Compared after constraining, so a drag within one whole-number step raises no event.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a backward range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0, fill->anchorMin().y});
        fill->SetAnchorMax({t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both x anchors sit at the same fraction, so the handle moves without stretching.
        handle->SetAnchorMin({t, handle->anchorMin().y});
        handle->SetAnchorMax({t, handle->anchorMax().y});
    }
}

void Slider::OnPointerClick(const PointerEventData& event) { SetValueFromScreenPoint(event.position); }

void Slider::SetValueFromScreenPoint(Vec2 screenPoint) {
    if (!IsInteractable()) return;
    Canvas* canvas = Canvas::RootOf(*gameObject());
    const CanvasNode* node = canvas ? canvas->FindNode(*gameObject()) : nullptr;
    if (!node) return;
    Affine2 toScreen = canvas->NodeToScreen(*node);
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0 || node->canvasRect.width <= 0) return;
    Vec2 p = toScreen.Inverse().Apply(screenPoint);
    // A point 50 units into a 200 wide rectangle gives 0.25.
    SetNormalizedValue((p.x - node->canvasRect.x) / node->canvasRect.width);
}

}  // namespace engine
