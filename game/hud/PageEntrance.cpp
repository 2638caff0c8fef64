/*
 * Drives a page's entrance from a single progress value. OnEnable sets the starting pose and
 * launches Enter, which advances the progress from 0 to 1 and hands it to Place, the one method
 * that turns it into alpha, scale and position.
 */
#include "game/hud/PageEntrance.h"

#include "platform/core/Math.h"
#include "platform/object/RectTransform.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

void PageEntrance::OnEnable() {
    // Read only once, because Place moves the body off this spot; a later read could take a
    // displaced position for the resting one.
    if (engine::RectTransform* rect = body.Get(); rect && !restKnown_) {
        restAt_ = rect->anchoredPosition();
        restKnown_ = true;
    }
    entering_ = true;
    if (engine::CanvasGroup* g = group.Get()) g->interactable = false;
    Place(0);
    StartRoutine(Enter());
}

void PageEntrance::OnDisable() {
    // Hidden halfway in: the next showing starts over from the same place.
    entering_ = false;
    Place(1);
    if (engine::CanvasGroup* g = group.Get()) g->interactable = true;
}

engine::Routine PageEntrance::Enter() {
    co_await engine::RealSeconds{delay};
    float t = 0;
    while (t < 1) {
        // A duration of zero or less finishes in one step and avoids the division.
        t = duration > 0 ? t + engine::Time::unscaledDeltaTime() / duration : 1;
        Place(t);
        if (t < 1) co_await engine::NextFrame{};
    }
    entering_ = false;
    if (engine::CanvasGroup* g = group.Get()) g->interactable = true;
}

// With the default settings, t = 0.5 gives eased = 0.875: alpha 0.5, scale about 0.98, and the
// body 15 units below its rest.
void PageEntrance::Place(float t) {
    t = engine::Mathf::Clamp01(t);
    // Quick at first, settling into place.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(t);
    if (engine::RectTransform* rect = body.Get()) {
        const float s = engine::Mathf::LerpUnclamped(startScale, 1, eased);
        rect->transform()->SetLocalScale({s, s});
        rect->SetAnchoredPosition({restAt_.x, restAt_.y - rise * (1 - eased)});
    }
}
