/*
 * Notes the drawn child's resting place on waking, then in each late update puts it back there and
 * pushes it sideways by just the part that overlaps the camera's edge.
 */
#include "content/kit/KeepInView.h"

#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace content {

void KeepInView::Awake() {
    if (engine::SceneObject* a = art.Get()) restAt_ = a->transform().localPosition();
}

void KeepInView::LateUpdate() {
    engine::SceneObject* a = art.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!a || !camera) return;
    engine::Transform& t = a->transform();
    // Going back to rest first keeps shifts from adding up. With view edges at ±5, halfWidth 1 and
    // x 4.5, the shift is -0.5.
    t.SetLocalPosition(restAt_);
    const float half = camera->orthographicSize * camera->aspect();
    const float centre = camera->transform()->position().x;
    if (2 * halfWidth >= 2 * half) return;  // wider than the view: nothing to gain
    const float x = t.position().x;
    float shift = 0;
    if (x - halfWidth < centre - half) shift = centre - half - (x - halfWidth);
    else if (x + halfWidth > centre + half) shift = centre + half - (x + halfWidth);
    if (shift != 0) t.SetPosition(t.position() + engine::Vec2{shift, 0});
}

}  // namespace content
