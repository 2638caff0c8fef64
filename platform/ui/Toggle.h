#pragma once
#include "platform/object/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

// An on/off switch. A tap flips it. graphic (the check mark) is shown only while on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& event) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    void UpdateVisuals();
    bool isOn_ = false;
};

}  // namespace engine
