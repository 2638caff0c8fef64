/*
 * Turns the camera's view into a scaled unit box and answers questions about positions from it.
 * Awake finds the camera, then ScaleSelf applies the result of CalculateScale, which also sets the
 * resting line as a side effect. After that the static functions work through Instance: BOUNDS
 * gives the box in world units, the random pickers draw inside or around it, and the OOB tests
 * convert a point to the box's local space, where inside means within 0.5 of the centre.
 */
#include "game/core/ScreenBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

engine::Ref<ScreenBounds> ScreenBounds::Instance;

namespace {
float Draw(float a, float b) {
    // With no engine running the lower limit comes back, so the result is fixed rather than
    // random.
    engine::Engine* e = engine::Engine::Current();
    return e ? e->random().Range(a, b) : a;
}
}  // namespace

void ScreenBounds::Awake() {
    Instance = this;
    // Cameras register when enabled, which comes after every Awake of the scene: look for the
    // tagged one directly.
    engine::Camera* found = nullptr;
    if (engine::SceneObject* o = engine().FindWithTag("MainCamera")) found = o->GetComponent<engine::Camera>();
    if (!found) found = engine().FindObjectOfType<engine::Camera>();
    cam = found;
    if (found && !found->orthographic)
        engine::Log::Error("ScreenBounds: the main camera needs to be orthographic for the scaling to work, and this camera is not");
    boxSize = {1, 1, 1};
    transform()->SetPosition({0, 0});
    ScaleSelf();
}

void ScreenBounds::ScaleSelf() {
    Vector3 s = CalculateScale();
    transform()->SetLocalScale({s.x, s.y});
    scaleZ_ = s.z;
}

Vector3 ScreenBounds::CalculateScale() {
    engine::Camera* c = cam.Get();
    engine::Vec2 camScale = c ? c->transform()->localScale() : engine::Vec2{1, 1};
    cachedCamScale = {camScale.x, camScale.y, 1};
    // orthographicSize is half the view's height. With no camera the view is taken as 10 high and
    // 5.625 wide.
    const float h = (c ? c->orthographicSize : 5) * 2;
    const float w = h * (c ? c->aspect() : 0.5625f);
    Vector3 scale = Vector3Extensions::ComponentDivide({w, h, zScale}, cachedCamScale);
    float iceWidth = 0;
    if (engine::SceneObject* ice = engine().FindWithTag("Ice Layer")) {
        if (auto* r = ice->GetComponent<engine::Renderer>())
            iceWidth = r->WorldBounds().width;
    } else {
        engine::Log::Error("ScreenBounds: no active object is tagged \"Ice Layer\"; the resting lines sit on the screen edges");
    }
    // A sixth of the ice strip's width in from the left edge: for a view 5.625 wide and a strip 3
    // wide, 0.5 - 2.8125 = -2.3125.
    screenMaxEdgePoint = iceWidth / 6 + scale.x * -0.5f;
    return scale;
}

float ScreenBounds::GetScreenMaxEdgePoint() {
    ScreenBounds* s = Instance.Get();
    return s ? s->screenMaxEdgePoint : 0;
}

float ScreenBounds::GetScreenMaxHeightPoint() {
    ScreenBounds* s = Instance.Get();
    // Half the height is the top edge because Awake puts the box at y 0.
    return s ? s->transform()->localScale().y * 0.5f : 0;
}

Bounds ScreenBounds::BOUNDS() {
    ScreenBounds* s = Instance.Get();
    if (!s) {
        engine::Log::Error("ScreenBounds.BOUNDS - ScreenBounds.S is null!");
        return {};
    }
    if (!s->hasBox) {
        engine::Log::Error("ScreenBounds.BOUNDS - ScreenBounds.S.boxColl is null!");
        return {};
    }
    const engine::Vec2 p = s->transform()->position();
    const engine::Vec2 sc = s->transform()->lossyScale();
    // fabs keeps the half sizes from going negative under a mirrored scale, which would swap min
    // and max.
    return {{p.x, p.y, 0},
            {std::fabs(sc.x * s->boxSize.x) / 2, std::fabs(sc.y * s->boxSize.y) / 2, std::fabs(s->scaleZ_ * s->boxSize.z) / 2}};
}

Vector3 ScreenBounds::RANDOM_ON_SCREEN_LOC() {
    Bounds b = BOUNDS();
    const float x = Draw(b.min().x, b.max().x);
    const float y = Draw(b.min().y, b.max().y);
    return {x, y, 0};
}

Vector3 ScreenBounds::RANDOM_LESS_SCREEN_LOC() {
    Bounds b = BOUNDS();
    const float x = Draw(b.min().x + 0.5f, b.max().x - 0.5f);
    const float y = Draw(b.min().y + 0.5f, b.max().y - 0.5f);
    return {x, y, 0};
}

// Picks a side, then a point 1 to 5 units beyond it and anywhere along its length. With the right
// edge at 2.8125, side 1 gives an x from 3.8125 to 7.8125.
Vector3 ScreenBounds::RANDOM_OUT_SCREEN_LOC() {
    Bounds b = BOUNDS();
    const Vector3 lo = b.min(), hi = b.max();
    engine::Engine* e = engine::Engine::Current();
    const int side = e ? e->random().Range(0, 4) : 0;
    float x = 0, y = 0;
    switch (side) {
        case 0: x = Draw(lo.x - 5, lo.x - 1); y = Draw(lo.y, hi.y); break;
        case 1: x = Draw(hi.x + 1, hi.x + 5); y = Draw(lo.y, hi.y); break;
        case 2: x = Draw(lo.x, hi.x); y = Draw(lo.y - 5, lo.y - 1); break;
        default: x = Draw(lo.x, hi.x); y = Draw(hi.y + 1, hi.y + 5); break;
    }
    return {x, y, 0};
}

Vector3 ScreenBounds::ToLocal(Vector3 worldPos) {
    ScreenBounds* s = Instance.Get();
    if (!s) return worldPos;
    engine::Vec2 local = s->transform()->InverseTransformPoint({worldPos.x, worldPos.y});
    // The 2D transform converts only x and y, so depth is divided here; a depth scale of zero
    // leaves z as it is.
    return {local.x, local.y, s->scaleZ_ == 0 ? worldPos.z : worldPos.z / s->scaleZ_};
}

// 1 is beyond the positive face, -1 beyond the negative one and 0 within; exactly 0.5 is still
// within.
int ScreenBounds::OOB_(float num) { return num > 0.5f ? 1 : (num < -0.5f ? -1 : 0); }

bool ScreenBounds::OOB(Vector3 worldPos) {
    Vector3 l = ToLocal(worldPos);
    // Depth counts too: with a depth scale of 10, a z of 6 becomes 0.6 and is out.
    return std::max({std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)}) > 0.5f;
}

int ScreenBounds::OOB_X(Vector3 worldPos) { return OOB_(ToLocal(worldPos).x); }
int ScreenBounds::OOB_Y(Vector3 worldPos) { return OOB_(ToLocal(worldPos).y); }
int ScreenBounds::OOB_Z(Vector3 worldPos) { return OOB_(ToLocal(worldPos).z); }
