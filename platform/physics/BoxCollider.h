#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A rectangle of size local units centred at offset from the object's origin; the object's
// rotation and scale turn and stretch it.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size_, Vec2 offset_ = {}) : size(size_), offset(offset_) {}

    Vec2 size{1, 1};
    Vec2 offset{};

    void LocalCorners(Vec2 (&corners)[4]) const override;
};

}  // namespace engine
