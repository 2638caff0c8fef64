#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;

// A press of the primary pointer that the UI routed to a control.
struct PointerEventData {
    Vec2 position;                     // screen pixels, origin bottom-left
    SceneObject* pressed = nullptr;    // the object whose graphic was hit
};

// Implemented by components that react to a tap on their object or on a graphic below them in
// the hierarchy (buttons, sliders, toggles, link openers, shop tiles). The tap goes to the
// nearest active, enabled handler at or above the topmost graphic under the pointer, and the
// press is then not also a press for the game world.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Implemented by components that want to say what their object shows, for the headless
// runner's state lines (for example a shop tile: "owned", "equipped" or its price). It takes
// precedence over the text of a label, slider or toggle on the same object.
class UITextSource {
public:
    virtual ~UITextSource() = default;
    virtual std::string UIText() const = 0;
};

}  // namespace engine
