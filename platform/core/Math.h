/*
 * Small value types for 2D vectors, colours, rectangles and affine transforms, with the scalar
 * helpers that go with them. Operations return new values, apart from the compound assignments and
 * the functions that fill output references. Transforms take angles in degrees and get their sine
 * and cosine from Maths.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "platform/core/Maths.h"

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // A zero vector has no direction and comes back as zero instead of dividing by 0; a NaN length
    // fails the test and gives zero as well.
    Vec2 Normalized() const { float l = Length(); return l > 0 ? Vec2{x / l, y / l} : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // The least and greatest x and y over count points (both zero when there are none). A NaN
    // first point stays in both; a NaN later one is passed over, as std::min and std::max do.
    static constexpr void MinMax(const Vec2* points, int count, Vec2& lo, Vec2& hi) {
        // Starts from a real point so that the origin does not creep into the bounds: (2,3) and
        // (5,1) give lo (2,1) and hi (5,3).
        lo = hi = count > 0 ? points[0] : Vec2{};
        for (int i = 0; i < count; ++i) {
            lo.x = std::min(lo.x, points[i].x);
            hi.x = std::max(hi.x, points[i].x);
            lo.y = std::min(lo.y, points[i].y);
            hi.y = std::max(hi.y, points[i].y);
        }
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) {
        // t is not clamped, so values outside 0..1 extrapolate and can push channels out of range.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#rrggbb" or "#rrggbbaa", hex digits in either case. Anything else: false, out untouched.
    static constexpr bool TryParseHex(std::string_view text, Color& out) {
        // These lengths leave an even number of digits after the '#', so reading text[i + 1] below
        // stays in bounds.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        auto digit = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Alpha keeps its 1 when only six digits are given, making the colour opaque.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
            int hi = digit(text[i]), lo = digit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // The pair "80" gives 8 * 16 + 0 = 128, about 0.502.
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
};

// Axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Strict comparisons, unlike Contains: rectangles spanning x 0..10 and 10..20 do not overlap,
    // though both can contain a point at x = 10.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
    // The smallest rectangle that holds count points (an empty one at the origin for none).
    static constexpr Rect Bounding(const Vec2* points, int count) {
        Vec2 lo, hi;
        Vec2::MinMax(points, count, lo, hi);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The upper bound is applied last, so hi wins if lo exceeds it. A NaN v passes through.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Clamps t, which the Lerp of Vec2 and Color does not.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute up to magnitude 1 and relative above it: near 1000 it is about 0.01.
inline bool Approximately(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
}  // namespace Mathf

// 2D affine transform: [a c tx; b d ty].
struct Affine2 {
    // (a, b) is where the x axis lands and (c, d) where the y axis lands; the defaults make the
    // identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Scales first, then rotates, then translates. With t (10,0), 90 degrees and s (2,1), the
    // point (1,0) goes to (2,0), then about (0,2), then (10,2).
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        float cs, sn;
        Maths::SinCos(degrees * Mathf::Deg2Rad, sn, cs);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves the translation out, for directions and offsets.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand transform acts first: (A * B).Apply(p) matches A.Apply(B.Apply(p)) up to
    // rounding, so the order matters.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        float det = a * d - b * c;
        // A transform that flattens an axis, such as a scale of 0, cannot be undone; the result is
        // then the identity.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The new translation is the old one sent through the inverted matrix and negated. For
        // scale 2 and tx 10 it is -5, so 3 maps to 16 and back to 8 - 5 = 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace engine
