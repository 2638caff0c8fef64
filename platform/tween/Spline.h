#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// A Catmull-Rom path through points[1] .. points[n-2]; the first and last points only shape the
// ends and are not passed through. Evaluated by distance along the path, so the speed is even.
class Spline {
public:
    // Needs at least four points; returns false (and keeps nothing) otherwise.
    bool Set(const std::vector<Vec2>& points);
    bool valid() const { return points_.size() >= 4; }
    // u in 0..1 (clamped): the point at that fraction of the path's length.
    Vec2 Evaluate(float u) const;
    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    void Clear();

private:
    Vec2 Segment(size_t i, float t) const;

    std::vector<Vec2> points_;
    std::vector<float> lengths_;  // cumulative length at each sample
};

}  // namespace engine
