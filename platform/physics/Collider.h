#pragma once
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/object/Component.h"

namespace engine {

class SceneObject;
class Transform;

// A shape that takes part in contacts and ray casts while it is enabled on an active object.
// Its layer is its object's layer (0..31). It follows its object's world placement.
class Collider : public Component {
public:
    // Reports entering colliders (OnTriggerEnter) without being a solid contact.
    bool isTrigger = false;

    // The shape's corners in the object's local space, counter-clockwise or clockwise.
    virtual void LocalCorners(Vec2 (&corners)[4]) const = 0;
    // The shape's corners in world space, placed by the object's transform now.
    void WorldCorners(Vec2 (&corners)[4]) const;
    // World-space box around the shape, from the object's transform now.
    Rect bounds() const;
    bool OverlapPoint(Vec2 world) const;

    // Registration with the physics service follows the enabled state; not for overriding.
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics;
    int slot_ = -1;
};

// What a collider's object is told when a solid contact begins.
struct Collision {
    // The other side.
    Collider* collider = nullptr;
    SceneObject* gameObject = nullptr;
    // This side: the collider of the object being told.
    Collider* ownCollider = nullptr;
    // Where the shapes meet (a point of the overlap) and the unit direction from the other
    // collider towards this one.
    Vec2 point;
    Vec2 normal;

    Transform* transform() const;
    bool CompareTag(const char* tag) const;
};

// One ray-cast result.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    // The surface normal at the hit, facing the ray.
    Vec2 normal;
    // From the origin, in world units.
    float distance = 0;
    // distance / the ray's length.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
