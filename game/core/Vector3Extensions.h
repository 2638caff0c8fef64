#pragma once
#include <cstdint>

// A point or size with a depth: the screen box is a volume, so its depth travels with it.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

// Two small vector helpers shared by the screen geometry and the scrolling backgrounds.
class Vector3Extensions {
public:
    // Component-wise a / b; where a component of b is exactly 0 the component of a is kept.
    static Vector3 ComponentDivide(Vector3 a, Vector3 b);
    // Whether bit `layer` (0..31) is set in the mask.
    static bool Contains(uint32_t mask, int layer);
};
