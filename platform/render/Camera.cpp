/*
 * Converts points between world, camera, viewport (0 to 1 across the picture) and screen pixels,
 * and tests whether a box is in view. Position and rotation are read from the transform on each
 * call; orthographicSize is half the view's height, and half its width is that times the aspect.
 * Point conversions go through viewport coordinates, while WorldToScreenMatrix makes the whole
 * trip in one matrix.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderSystem.h"

namespace engine {

// An override of zero or less counts as unset, and the screen's aspect is used.
float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    return engine().Service<Screen>().aspect();
}

void Camera::SetAspect(float widthOverHeight) {
    // Written as a negated test so that NaN is refused too.
    if (!(widthOverHeight > 0) || !std::isfinite(widthOverHeight)) {
        Log::Error("Camera '" + name() + "': aspect " + std::to_string(widthOverHeight) +
                   " is not a positive number; keeping " + std::to_string(aspect()));
        return;
    }
    aspectOverride_ = widthOverHeight;
}

int Camera::pixelWidth() const { return engine().Service<Screen>().width(); }
int Camera::pixelHeight() const { return engine().Service<Screen>().height(); }

Vec2 Camera::position() const { return transform()->position(); }
float Camera::rotation() const { return transform()->rotation(); }

Affine2 Camera::CameraToWorldMatrix() const { return Affine2::TRS(position(), rotation(), {1, 1}); }
Affine2 Camera::WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }

// Applied right to left: pictureOffset shifts the world before the camera's rotation, so it is in
// world units. With size 5, aspect 1.6 and 800 by 500 pixels, w is 8, a unit is 50 pixels and the
// camera's centre lands on (400, 250).
Affine2 Camera::WorldToScreenMatrix(int width, int height) const {
    const float h = orthographicSize, w = orthographicSize * aspect();
    // A view of no size would divide by zero, so every point maps to the picture's centre.
    if (h == 0 || w == 0) return Affine2{0, 0, 0, 0, width / 2.0f, height / 2.0f};
    const float pw = static_cast<float>(width), ph = static_cast<float>(height);
    const Affine2 toPixels{pw / (2 * w), 0, 0, ph / (2 * h), pw / 2, ph / 2};
    const Affine2 shake{1, 0, 0, 1, pictureOffset.x, pictureOffset.y};
    return toPixels * WorldToCameraMatrix() * shake;
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    Vec2 v = WorldToCameraMatrix().Apply(world);
    float h = orthographicSize, w = orthographicSize * aspect();
    if (h == 0) return {0.5f, 0.5f};
    return {v.x / (2 * w) + 0.5f, v.y / (2 * h) + 0.5f};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    float h = orthographicSize, w = orthographicSize * aspect();
    Vec2 v{(viewport.x - 0.5f) * 2 * w, (viewport.y - 0.5f) * 2 * h};
    return CameraToWorldMatrix().Apply(v);
}

// Leaves out pictureOffset, so it differs from WorldToScreenMatrix while the picture is shifted.
Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    Vec2 vp = WorldToViewportPoint(world);
    return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight())};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    float pw = static_cast<float>(pixelWidth()), ph = static_cast<float>(pixelHeight());
    return ViewportToWorldPoint({screen.x / pw, screen.y / ph});
}

// All four corners are needed because a rotated view's box is larger than the view: a square of
// half size 5 turned 45 degrees gives about 7.07.
Rect Camera::ViewBounds() const {
    Vec2 c[4] = {ViewportToWorldPoint({0, 0}), ViewportToWorldPoint({1, 0}), ViewportToWorldPoint({1, 1}),
                 ViewportToWorldPoint({0, 1})};
    return Rect::Bounding(c, 4);
}

// A copy taken at this moment: take it once to test many boxes, and again after the camera moves.
Camera::View Camera::CurrentView() const {
    View view;
    view.toView = WorldToCameraMatrix();
    view.halfHeight = orthographicSize;
    view.halfWidth = orthographicSize * aspect();
    Affine2 toWorld = CameraToWorldMatrix();
    const float w = view.halfWidth, h = view.halfHeight;
    Vec2 v[4] = {toWorld.Apply({-w, -h}), toWorld.Apply({w, -h}), toWorld.Apply({w, h}), toWorld.Apply({-w, h})};
    Vec2::MinMax(v, 4, view.worldMin, view.worldMax);
    return view;
}

bool Camera::View::Sees(const Rect& box) const {
    // Separating axes in view space: the view's two axes, then the box's two (world) axes.
    Vec2 c[4] = {toView.Apply({box.x, box.y}), toView.Apply({box.xMax(), box.y}),
                 toView.Apply({box.xMax(), box.yMax()}), toView.Apply({box.x, box.yMax()})};
    Vec2 lo, hi;
    Vec2::MinMax(c, 4, lo, hi);
    // Strict comparisons, so a box that only touches the edge counts as seen.
    if (hi.x < -halfWidth || lo.x > halfWidth) return false;
    if (hi.y < -halfHeight || lo.y > halfHeight) return false;
    // The view's corners against the box's axes, in world space.
    return !(worldMax.x < box.x || worldMin.x > box.xMax() || worldMax.y < box.y || worldMin.y > box.yMax());
}

bool Camera::Sees(const Rect& box) const { return CurrentView().Sees(box); }

// Null without a current engine or render system.
Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    RenderSystem* rs = e->FindService<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

void Camera::OnEnable() { engine().Service<RenderSystem>().AddCamera(this); }
void Camera::OnDisable() { engine().Service<RenderSystem>().RemoveCamera(this); }

}  // namespace engine
