/*
 * Lists a box's local corners in order round its edge: size {2, 4} at offset {1, 0} spans (0, -2)
 * to (2, 2).
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::LocalCorners(Vec2 (&c)[4]) const {
    Vec2 h = size * 0.5f;
    c[0] = {offset.x - h.x, offset.y - h.y};
    c[1] = {offset.x + h.x, offset.y - h.y};
    c[2] = {offset.x + h.x, offset.y + h.y};
    c[3] = {offset.x - h.x, offset.y + h.y};
}

}  // namespace engine
