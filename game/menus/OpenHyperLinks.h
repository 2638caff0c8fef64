#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RichText.h"

// Makes the links of the styled label on its object tappable: a tap on a link opens the link's
// id as an address with the device's opener (which takes web addresses only); a tap on plain
// text does nothing.
class OpenHyperLinks : public engine::Component, public engine::PointerClickHandler {
public:
    engine::Ref<engine::RichText> linkText;

    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& event) override;
};
