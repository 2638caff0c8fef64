/*
 * Sends an object along a spline with its effects playing, then shrinks it. PlayEffect builds the
 * curve and gives the tween an arrival step, which runs the caller's callback and then Shrink.
 * OnEnable must have run by then, because it records the scale that Shrink works from.
 */
#include "game/rescue/PickUpPath.h"

#include "platform/object/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

void PickUpPath::OnEnable() { scaleStart = transform()->localScale(); }

void PickUpPath::PlayEffect(const std::vector<engine::Vec2>& path, std::function<void()> callback) {
    for (const auto& ref : effects)
        if (engine::ParticleSystem* fx = ref.Get()) fx->Play();
    // The callback may destroy this object, so the arrival step looks it up again through a Ref.
    engine::Ref<PickUpPath> me = this;
    auto arrived = [me, callback = std::move(callback)] {
        if (callback) callback();
        if (PickUpPath* self = me.Get()) self->Shrink();
    };
    // With no points, front() below would be undefined; the callback and shrink run at once
    // instead.
    if (path.empty()) {
        arrived();
        return;
    }
    // The curve's first and last points only steer its ends; doubling them makes it pass
    // through every point given.
    std::vector<engine::Vec2> controls;
    controls.reserve(path.size() + 2);
    // Points A, B become A, A, B, B; a lone A becomes three copies, and the loop adds the fourth.
    controls.push_back(path.front());
    controls.insert(controls.end(), path.begin(), path.end());
    controls.push_back(path.back());
    while (controls.size() < 4) controls.push_back(path.back());
    engine::Tween::MoveSpline(gameObject(), controls, kMoveSeconds).OnComplete(std::move(arrived));
}

void PickUpPath::Shrink() { engine::Tween::Scale(gameObject(), scaleStart * 0.1f, kShrinkSeconds); }
