#pragma once
#include "platform/object/RectTransform.h"
#include "platform/object/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

// An on/off switch. A tap flips it.
//   graphic: shown only while the switch shows on (a check mark, or the lit track).
//   knob: slides between knobOffX and knobOnX (anchor fractions across the switch) to the side
//     it shows; after a tap it travels there over knobTravelTime real seconds (so it moves on a
//     paused screen too), otherwise it is placed at once.
//   showInverted: the switch shows the opposite of isOn, for a value stored as the negative of
//     what its label says ("Vibration" over a "vibration off" value). isOn and onValueChanged
//     keep the stored meaning.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Ref<RectTransform> knob;
    float knobOffX = 0.28f, knobOnX = 0.72f;
    float knobTravelTime = 0.15f;
    bool showInverted = false;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Whether the switch is drawn on (isOn, unless showInverted).
    bool showsOn() const { return isOn_ != showInverted; }
    // Runs onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& event) override;
    void OnEnable() override;
    void Update() override;

private:
    void UpdateVisuals();
    void PlaceKnob();
    bool isOn_ = false;
    float knobAt_ = 0;  // 0 off side, 1 on side
    bool sliding_ = false;
};

}  // namespace engine
