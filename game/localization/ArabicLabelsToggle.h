#pragma once
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Toggle.h"

// The settings page's switch between English and Arabic for the basic labels: on stores "lang"
// = "ar", off "en", and applies it at once, both ways: Localize_Manager::lang follows and
// LABELS_CHANGED tells every basic label (UI_Localization) to show itself again.
class ArabicLabelsToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    // Raised after a switch, with Localize_Manager::lang already set to the new code.
    static engine::Event<> LABELS_CHANGED;

    void Start() override;
    void OnValueChanged(bool arabic);
};
