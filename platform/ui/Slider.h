#pragma once
#include "platform/object/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

// A horizontal value between minValue and maxValue. A tap sets the value from where it lands
// across the slider's rectangle, and a press held on it drags the value along (the UI service
// keeps the pointer on the slider until it is released). fillRect (anchored from the left) and
// handleRect follow the value.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for wholeNumbers); runs onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 across the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerClick(const PointerEventData& event) override;
    // Sets the value from a screen point's place across the slider's rectangle (left edge
    // minValue, right edge maxValue, clamped beyond them); nothing if the slider is not
    // interactable or not laid out on a canvas.
    void SetValueFromScreenPoint(Vec2 screenPoint);
    // Places fillRect and handleRect for the current value.
    void UpdateVisuals();
    void OnEnable() override { UpdateVisuals(); }

private:
    float Constrain(float v) const;
    float value_ = 0;
};

}  // namespace engine
