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
    bool interactable = true;

    float alpha() const { return alpha_; }
    // The canvas keeps each element's alpha with its layout, so a change marks it.
    void SetAlpha(float a);
    void OnEnable() override;
    void OnDisable() override;

    // The product of the enabled groups' alpha at and above the object (1 without any).
    static float AlphaAt(const SceneObject& object);
    // False when an enabled group at or above the object is not interactable.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine
