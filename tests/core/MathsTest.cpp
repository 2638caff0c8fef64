/*
 * Measures how far the engine's single-precision maths functions lie from reference results,
 * counted in steps between neighbouring floats. Ordered turns a float into an integer, and Ulps
 * subtracts two of them after settling NaN and signed zeros. One-argument functions run from a
 * table over shared edge cases plus a sweep of their own; two-argument functions run over all
 * ordered pairs of one list. Both accuracy tests stop at the first result beyond kMaxUlps and
 * otherwise print the worst distance they met.
 */
#include "platform/core/Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

// Each function against the C library's double-precision result rounded to float, which is the
// correctly rounded float except in rare near-ties: the distance is at most 1 ulp everywhere.

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kMaxUlps = 1;

// Maps a float to an integer that grows with its value, so neighbouring floats differ by 1. The
// bits below the sign already rise with magnitude, and negating them for negative floats carries
// the order on through zero: the smallest positive subnormal gives 1, its negative -1, and both
// zeros 0.
int64_t Ordered(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? -static_cast<int64_t>(u & 0x7FFFFFFFu) : static_cast<int64_t>(u);
}

// Ulps between two results; NaN matches only NaN, and a zero must have the expected sign.
int64_t Ulps(float got, float want) {
    // INT64_MAX exceeds the tolerance, so a NaN against a number fails.
    if (std::isnan(got) || std::isnan(want)) return std::isnan(got) && std::isnan(want) ? 0 : INT64_MAX;
    // Ordered gives 0 for both zeros, so without this line a wrong sign would pass unnoticed.
    if (got == 0 && want == 0) return std::signbit(got) == std::signbit(want) ? 0 : INT64_MAX;
    // Infinity maps to one more than the largest float, so those two count as 1 ulp apart.
    return std::llabs(Ordered(got) - Ordered(want));
}

// Edge cases every one-argument function meets, then its own sweep.
std::vector<float> EdgeArguments() {
    // For exp, 88.7 lies just below overflow, which begins near 88.72, and 89 lies above it. At
    // -103.9 the result is still the smallest subnormal, and at -150 it is zero.
    std::vector<float> v = {0.0f, -0.0f, kTiny, -kTiny, 1e-30f, -1e-30f, 1e-7f, 0x1p-12f, 0.5f, 1.0f,
                            -1.0f, 2.0f, 10.0f, 88.7f, 89.0f, -103.9f, -150.0f, 1e10f, -1e10f, 1e30f,
                            kMax, -kMax, kInf, -kInf, kNaN};
    // Near these multiples sine, cosine or tangent comes close to zero or to a pole, so a tiny
    // error in reducing the argument becomes a large relative error in the result.
    for (int k = -16; k <= 16; ++k) v.push_back(static_cast<float>(k * kPi / 2));
    for (double k : {1e3, 1e6, 1e9, 1e20}) v.push_back(static_cast<float>(k * kPi / 2));
    // The neighbours on either side of the float nearest to pi/4.
    v.push_back(std::nextafter(static_cast<float>(kPi / 4), 0.0f));
    v.push_back(std::nextafter(static_cast<float>(kPi / 4), 1.0f));
    v.push_back(0x1p19f);
    v.push_back(std::nextafter(0x1p19f, 0.0f));
    return v;
}

// Magnitudes spread evenly in the logarithm from lo to hi, both signs, plus evenly in [a, b].
std::vector<float> Sweep(float lo, float hi, float a, float b, int n = 40000) {
    std::vector<float> v;
    // Equal steps in the logarithm give each power of ten the same share of samples. Equal steps
    // in value up to kMax would hardly touch the small magnitudes.
    double l0 = std::log(static_cast<double>(lo)), l1 = std::log(static_cast<double>(hi));
    // Both ends are included, so the result holds 3 * (n + 1) values, 120003 by default.
    for (int i = 0; i <= n; ++i) {
        float m = static_cast<float>(std::exp(l0 + (l1 - l0) * i / n));
        v.push_back(m);
        v.push_back(-m);
        v.push_back(static_cast<float>(a + (static_cast<double>(b) - a) * i / n));
    }
    return v;
}

// One row of the accuracy table: the function under test, the double-precision reference it is
// held to, and the arguments to try after the edge cases.
struct OneArgument {
    const char* name;
    float (*ours)(float);
    double (*reference)(double);
    std::vector<float> sweep;
};

double Exp2Ref(double x) { return std::exp2(x); }
double Log2Ref(double x) { return std::log2(x); }

}  // namespace

TEST(MathsTest, OneArgumentFunctionsAreWithinOneUlpOfTheReference) {
    // Asin and acos sweep only up to 1, and edge arguments such as 2 cover the NaN beyond it. The
    // sweeps for exp and exp2 reach 110 and 155 with both signs, far enough to overflow to
    // infinity and to underflow to zero.
    const OneArgument functions[] = {
        {"sin", Maths::Sin, [](double x) { return std::sin(x); }, Sweep(1e-8f, kMax, -10, 10)},
        {"cos", Maths::Cos, [](double x) { return std::cos(x); }, Sweep(1e-8f, kMax, -10, 10)},
        {"tan", Maths::Tan, [](double x) { return std::tan(x); }, Sweep(1e-8f, 1e30f, -10, 10)},
        {"atan", Maths::Atan, [](double x) { return std::atan(x); }, Sweep(1e-8f, 1e30f, -4, 4)},
        {"asin", Maths::Asin, [](double x) { return std::asin(x); }, Sweep(1e-8f, 1, -1, 1)},
        {"acos", Maths::Acos, [](double x) { return std::acos(x); }, Sweep(1e-8f, 1, -1, 1)},
        {"exp", Maths::Exp, [](double x) { return std::exp(x); }, Sweep(1e-8f, 110, -5, 5)},
        {"exp2", Maths::Exp2, Exp2Ref, Sweep(1e-8f, 155, -5, 5)},
        {"log", Maths::Log, [](double x) { return std::log(x); }, Sweep(kTiny, kMax, 0.5f, 2)},
        {"log2", Maths::Log2, Log2Ref, Sweep(kTiny, kMax, 0.5f, 2)},
    };
    for (const OneArgument& f : functions) {
        std::vector<float> args = EdgeArguments();
        args.insert(args.end(), f.sweep.begin(), f.sweep.end());
        int64_t worst = 0;
        float worstAt = 0;
        for (float x : args) {
            float want = static_cast<float>(f.reference(x));
            int64_t d = Ulps(f.ours(x), want);
            if (d > worst) {
                worst = d;
                worstAt = x;
            }
            // Returns from the whole test, so the summary line is printed only for functions that
            // stayed within the limit.
            ASSERT_LE(d, kMaxUlps) << f.name << "(" << x << ") = " << f.ours(x) << ", want " << want;
        }
        std::printf("%-5s max error %lld ulp (at %.9g) over %zu arguments\n", f.name, static_cast<long long>(worst),
                    static_cast<double>(worstAt), args.size());
    }
}

TEST(MathsTest, SinCosMatchesSinAndCos) {
    for (float x : EdgeArguments()) {
        float s, c;
        Maths::SinCos(x, s, c);
        // A distance of 0 means identical bits, except that any NaN matches any other, as happens
        // for infinite arguments.
        EXPECT_EQ(Ulps(s, Maths::Sin(x)), 0) << x;
        EXPECT_EQ(Ulps(c, Maths::Cos(x)), 0) << x;
    }
}

TEST(MathsTest, TwoArgumentFunctionsAreWithinOneUlpOfTheReference) {
    std::vector<float> values = {0.0f, -0.0f, kTiny, -kTiny, 1e-20f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f,
                                 2.0f, -2.0f, 3.0f, -3.0f, 0.1f, 7.25f, 1e10f, -1e10f, kMax, kInf, -kInf, kNaN};
    // The sine supplies both signs and the exponent runs from -11 to 11, so magnitudes reach up to
    // about 60,000.
    for (int i = 0; i < 300; ++i) values.push_back(static_cast<float>(std::sin(i * 1.7) * std::exp(i % 23 - 11.0)));
    int64_t worstAtan2 = 0, worstPow = 0;
    // The 322 values give 103,684 pairs. Both loops use the same list, so each pair is met in both
    // orders and it does not matter that atan2 takes y first while pow takes it as the exponent.
    for (float y : values) {
        for (float x : values) {
            float want = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
            int64_t d = Ulps(Maths::Atan2(y, x), want);
            worstAtan2 = std::max(worstAtan2, d);
            ASSERT_LE(d, kMaxUlps) << "atan2(" << y << ", " << x << ") = " << Maths::Atan2(y, x) << ", want " << want;
            // A negative base with a fractional exponent gives NaN here, and Ulps then demands NaN
            // from Pow too.
            want = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
            d = Ulps(Maths::Pow(x, y), want);
            worstPow = std::max(worstPow, d);
            ASSERT_LE(d, kMaxUlps) << "pow(" << x << ", " << y << ") = " << Maths::Pow(x, y) << ", want " << want;
            // fmod is exact, so it must equal the library's bit for bit.
            EXPECT_EQ(Ulps(Maths::Fmod(x, y), std::fmod(x, y)), 0) << "fmod(" << x << ", " << y << ")";
        }
    }
    std::printf("atan2 max error %lld ulp, pow max error %lld ulp over %zu pairs\n",
                static_cast<long long>(worstAtan2), static_cast<long long>(worstPow), values.size() * values.size());
}
