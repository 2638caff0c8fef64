#pragma once
#include "platform/object/Component.h"

namespace engine {

// Treats a part of a canvas as one piece, as a page that fades in needs.
//   alpha: multiplies the alpha of every graphic at or below this object (groups below it
//     multiply in); 0 draws nothing of it. Taps still land on it as before.
//   interactable: while off, no control at or below this object acts on a tap; the tap is still
//     taken from the world, as a control that is not interactable takes it.
// A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;

    // The product of the enabled groups' alpha at and above the object (1 without any).
    static float AlphaAt(const SceneObject& object);
    // False when an enabled group at or above the object is not interactable.
    static bool AllowsInteraction(const SceneObject& object);
};

}  // namespace engine
