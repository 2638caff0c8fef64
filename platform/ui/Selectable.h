#pragma once
#include "platform/object/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

// Base of the controls a tap can operate. A control that is not interactable (itself, or under a
// CanvasGroup that is not) still takes the press (it is not a tap for the world) but does nothing
// with it.
class Selectable : public Component, public PointerClickHandler {
public:
    bool interactable = true;

    bool IsInteractable() const {
        return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
    }
};

}  // namespace engine
