#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

// Runs onClick when tapped while interactable.
class Button : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
    // As a tap would, without a pointer.
    void Press();
};

}  // namespace engine
