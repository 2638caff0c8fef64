/*
 * Holds the opacity and the interaction switch for part of a canvas: alpha changes mark the
 * layout, whose nodes cache it, while the static queries walk up the hierarchy on each call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Math.h"
#include "platform/object/SceneObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    transform()->MarkLayout();
}

void CanvasGroup::OnEnable() { transform()->MarkLayout(); }
void CanvasGroup::OnDisable() { transform()->MarkLayout(); }

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1;
    // Each factor is clamped before multiplying, so groups at 0.5 and 1.5 give 0.5, not 0.75.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group && group->enabled())
            alpha *= Mathf::Clamp01(group->alpha_);
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

}  // namespace engine
