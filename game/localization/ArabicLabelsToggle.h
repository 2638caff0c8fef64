#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Toggle.h"

// The settings page's switch between English and Arabic for the basic labels: on stores "lang"
// = "ar", off "en". The labels take it up as they always do: from the next scene that brings a
// Localize_Manager (the next time the menu opens).
class ArabicLabelsToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;

    void Start() override;
    void OnValueChanged(bool arabic);
};
