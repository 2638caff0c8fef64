/*
 * Turns control points into a curve that is read by distance. Set walks every segment in even
 * parameter steps and stores the running chord length at each sample. Evaluate finds the two
 * samples around the wanted distance and interpolates the curve parameter between them, then
 * computes the point from the control points. Both lists describe the same path, so they are
 * cleared and rebuilt together.
 */
#include "platform/tween/Spline.h"

#include <algorithm>

namespace engine {

namespace {
// The length table has this many entries per segment plus one: 5 points make 2 segments and 33
// lengths.
constexpr int kSamplesPerSegment = 16;
}

void Spline::Clear() {
    points_.clear();
    lengths_.clear();
}

bool Spline::Set(const std::vector<Vec2>& points) {
    Clear();
    if (points.size() < 4) return false;
    points_.assign(points.begin(), points.end());
    size_t segments = points_.size() - 3;
    lengths_.reserve(segments * kSamplesPerSegment + 1);
    lengths_.push_back(0);
    Vec2 prev = Segment(0, 0);
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vec2 p = Segment(s, static_cast<float>(k) / kSamplesPerSegment);
            lengths_.push_back(lengths_.back() + (p - prev).Length());
            prev = p;
        }
    return true;
}

Vec2 Spline::Segment(size_t i, float t) const {
    const Vec2& p0 = points_[i];
    const Vec2& p1 = points_[i + 1];
    const Vec2& p2 = points_[i + 2];
    const Vec2& p3 = points_[i + 3];
    float t2 = t * t, t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1, so each segment begins where the one before it ended.
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vec2 Spline::Evaluate(float u) const {
    if (!valid()) return {};
    u = Mathf::Clamp01(u);
    float total = lengths_.back();
    size_t last = lengths_.size() - 1;  // index of the final sample
    size_t sample;
    float within;
    // All samples coincide, so there is no distance to divide by; u picks a sample directly.
    if (total <= 0) {
        sample = static_cast<size_t>(u * static_cast<float>(last));
        within = 0;
    } else {
        float target = u * total;
        auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
        // At u = 1 the search can run off the end; the clamp makes that the last interval, read at
        // its far side.
        size_t hi = std::min(static_cast<size_t>(it - lengths_.begin()), last);
        sample = hi == 0 ? 0 : hi - 1;
        float span = lengths_[sample + 1 > last ? last : sample + 1] - lengths_[sample];
        within = span > 0 ? (target - lengths_[sample]) / span : 0;
    }
    if (sample >= last) return Segment(points_.size() - 4, 1);
    size_t segment = sample / kSamplesPerSegment;
    // Sample 20 with within 0.5 lies in segment 1 at t = (4 + 0.5) / 16 = 0.28125.
    float t = (static_cast<float>(sample % kSamplesPerSegment) + Mathf::Clamp01(within)) / kSamplesPerSegment;
    return Segment(segment, t);
}

}  // namespace engine
