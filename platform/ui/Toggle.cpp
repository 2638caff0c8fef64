/*
 * Keeps the on/off state and shows it through a graphic and a knob. A tap starts a slide that
 * Update advances each frame, while other changes place the knob directly unless a slide is
 * running.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Math.h"
#include "platform/time/Time.h"

namespace engine {

void Toggle::UpdateVisuals() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(showsOn());
    if (!sliding_) knobAt_ = showsOn() ? 1.0f : 0.0f;
    PlaceKnob();
}

void Toggle::PlaceKnob() {
    if (RectTransform* k = knob.Get()) {
        const float x = Mathf::Lerp(knobOffX, knobOnX, knobAt_);
        k->SetAnchorMin({x, k->anchorMin().y});
        k->SetAnchorMax({x, k->anchorMax().y});
    }
}

void Toggle::OnEnable() {
    // A slide cut short by disabling is dropped, and the knob starts at its proper side.
    sliding_ = false;
    UpdateVisuals();
}

void Toggle::Update() {
    if (!sliding_) return;
    const float target = showsOn() ? 1.0f : 0.0f;
    // A frame of 0.05 s with a travel time of 0.15 s moves the knob a third of the way. Without a
    // travel time it arrives in one step.
    const float step = knobTravelTime > 0 ? Time::unscaledDeltaTime() / knobTravelTime : 1.0f;
    knobAt_ = knobAt_ < target ? std::min(target, knobAt_ + step) : std::max(target, knobAt_ - step);
    if (knobAt_ == target) sliding_ = false;
    PlaceKnob();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    sliding_ = false;
    UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateVisuals();
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // Must be set before SetIsOn, whose UpdateVisuals would otherwise put the knob at its end at
    // once.
    sliding_ = knob.Get() != nullptr;
    SetIsOn(!isOn_);
}

}  // namespace engine
