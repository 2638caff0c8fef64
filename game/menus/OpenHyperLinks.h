#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/time/Routine.h"
#include "platform/ui/RichText.h"

// Makes the links of the styled label on its object tappable: a tap on a link opens the link's
// id as an address with the device's opener (which takes web addresses only); a tap on plain
// text does nothing. The tapped link flashes white for kFlashSeconds of real time, so the
// player sees the tap land even while the browser takes a moment to open.
class OpenHyperLinks : public engine::Component, public engine::PointerClickHandler {
public:
    engine::Ref<engine::RichText> linkText;

    static constexpr float kFlashSeconds = 0.35f;

    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& event) override;

private:
    engine::Routine Flash(int link);
    engine::RoutineHandle flash_;
};
