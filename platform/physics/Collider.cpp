/*
 * Places a collider's local corners in the world, answers box and point tests from them, and keeps
 * it registered with Physics while enabled. The corners are worked out on each call, so these
 * answers follow the transform without waiting for a physics sync.
 */
#include "platform/physics/Collider.h"

#include <cstring>

#include "platform/object/SceneObject.h"
#include "platform/physics/Physics.h"

namespace engine {

void Collider::WorldCorners(Vec2 (&corners)[4]) const {
    Vec2 local[4];
    LocalCorners(local);
    Affine2 m = transform()->WorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.Apply(local[i]);
}

Rect Collider::bounds() const {
    Vec2 c[4];
    WorldCorners(c);
    return Rect::Bounding(c, 4);
}

bool Collider::OverlapPoint(Vec2 p) const {
    Vec2 c[4];
    WorldCorners(c);
    // Inside a convex quad: the same side of every edge, whichever way it winds.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = c[i], b = c[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // On the edge's line the point has no side, so the border of a shape with area counts as
        // inside.
        if (cross == 0) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    // Still zero when the shape is flat and the point lies on its line: that is a miss.
    return sign != 0;
}

void Collider::OnEnable() { engine().Service<Physics>().Add(*this); }

void Collider::OnDisable() {
    if (Physics* p = engine().FindService<Physics>()) p->Remove(*this);
}

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

bool Collision::CompareTag(const char* tag) const { return gameObject && gameObject->tag() == tag; }

}  // namespace engine
