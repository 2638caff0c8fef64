/*
 * Holds two stateless helpers that give defined results for a zero divisor and for a layer outside
 * the mask.
 */
#include "game/core/Vector3Extensions.h"

Vector3 Vector3Extensions::ComponentDivide(Vector3 a, Vector3 b) {
    return {b.x == 0 ? a.x : a.x / b.x, b.y == 0 ? a.y : a.y / b.y, b.z == 0 ? a.z : a.z / b.z};
}

bool Vector3Extensions::Contains(uint32_t mask, int layer) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++.
    if (layer < 0 || layer > 31) return false;
    const uint32_t bit = 1u << static_cast<unsigned>(layer);
    return mask == (mask | bit);
}
