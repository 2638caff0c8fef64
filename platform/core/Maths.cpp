#include "platform/core/Maths.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Everything is computed in double from the float argument and rounded once at the end: the
// polynomials below are accurate to about 1e-14, far below a float's half ulp (3e-8), so the
// rounding decides the result. Only +, -, *, / and sqrt are used, which IEEE defines exactly;
// the build turns off floating-point contraction so no compiler fuses them differently.

namespace engine::Maths {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts: the first two have 32 significant bits, so k * part is exact for the
// quotients the short reduction sees (|k| < 2^19).
constexpr double kPiOver2Part1 = 0x1.921fb544p+0;
constexpr double kPiOver2Part2 = 0x1.0b4611a6p-34;
constexpr double kPiOver2Part3 = 0x1.3198a2e037073p-69;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLn2Hi = 0x1.62e42feep-1;  // 32 bits: k * kLn2Hi is exact for |k| < 2^20
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer (ties
// to even), without a library call.
constexpr double kRoundShift = 0x1.8p52;

// 2/pi in binary, 320 bits after the point, for reducing huge arguments exactly.
constexpr uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                       0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

uint32_t Bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

float FromBits(uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

double RoundToInteger(double x) { return (x + kRoundShift) - kRoundShift; }

// 32 bits of 2/pi starting at bit `first` after the point (bit 1 is the first); bits before
// the point are zero.
uint32_t TwoOverPiWindow(int first) {
    if (first <= -31) return 0;
    if (first < 1) return TwoOverPiWindow(1) >> (1 - first);
    int index = first - 1, word = index / 32, offset = index % 32;
    uint64_t pair = (static_cast<uint64_t>(kTwoOverPiBits[word]) << 32) | kTwoOverPiBits[word + 1];
    return static_cast<uint32_t>(pair >> (32 - offset));
}

// Huge arguments (|x| >= 2^19): x = m * 2^e exactly, and x * 2/pi mod 4 needs only the 128 bits
// of 2/pi from bit e-1 on (earlier bits give multiples of 4); the product is kept modulo 2^128 in
// 32-bit limbs. Out of line, so the common path stays small.
[[gnu::noinline]] int ReduceHuge(float x, double& y) {
    uint32_t u = Bits(x);
    uint32_t m = (u & 0x7FFFFFu) | 0x800000u;
    int e = static_cast<int>((u >> 23) & 0xFF) - 150;
    uint32_t w[4];
    for (int j = 0; j < 4; ++j) w[j] = TwoOverPiWindow(e - 1 + 32 * j);
    uint32_t r[4];
    uint64_t carry = 0;
    for (int j = 3; j >= 0; --j) {
        uint64_t p = static_cast<uint64_t>(m) * w[j] + carry;
        r[j] = static_cast<uint32_t>(p);
        carry = p >> 32;
    }
    // The product is m * w * 2^-126: its top two bits are the quadrant, the rest its fraction.
    int n = static_cast<int>(r[0] >> 30);
    uint64_t hi = (static_cast<uint64_t>(r[0]) << 32) | r[1];
    uint64_t lo = (static_cast<uint64_t>(r[2]) << 32) | r[3];
    hi = (hi << 2) | (lo >> 62);
    lo <<= 2;
    bool negative = false;
    if (hi >> 63) {  // fraction >= 1/2: the next quadrant, less the rest
        ++n;
        lo = ~lo + 1;
        hi = ~hi + (lo == 0 ? 1 : 0);
        negative = true;
    }
    double f = static_cast<double>(hi) * 0x1p-64 + static_cast<double>(lo) * 0x1p-128;
    y = (negative ? -f : f) * kPiOver2;
    if (x < 0) {
        y = -y;
        n = -n;
    }
    return n;
}

// x = n * pi/2 + y with |y| <= pi/4 (a little more for the short path); returns n (only n mod 4
// matters). x is finite.
inline int Reduce(float x, double& y) {
    double d = x;
    double a = std::fabs(d);
    if (a <= kPiOver4) {
        y = d;
        return 0;
    }
    if (a < 0x1p19) {
        double k = RoundToInteger(d * kTwoOverPi);
        // d - k * part1 is exact (both are multiples of 2^-31 below 2^20).
        y = ((d - k * kPiOver2Part1) - k * kPiOver2Part2) - k * kPiOver2Part3;
        return static_cast<int>(k);
    }
    return ReduceHuge(x, y);
}

// sin and cos on [-pi/4, pi/4] (Taylor series to y^13 and y^14: error below 1e-14).
double SinKernel(double y) {
    double z = y * y;
    double p = -1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
               z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0)))));
    return y + y * z * p;
}

double CosKernel(double y) {
    double z = y * y;
    double p = -0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800 +
               z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0))))));
    return 1.0 + z * p;
}

// atan for t >= 0 (infinity included), in double: from the nearest of atan(k/8), then a short
// series for the rest.
double AtanNonNegative(double t) {
    static constexpr double kAtanEighths[] = {
        0x0.0p+0,
        0x1.fd5ba9aac2f6ep-4,
        0x1.f5b75f92c80ddp-3,
        0x1.6f61941e4def1p-2,
        0x1.dac670561bb4fp-2,
        0x1.1e00babdefeb4p-1,
        0x1.4978fa3269ee1p-1,
        0x1.700a7c5784634p-1,
        0x1.921fb54442d18p-1,
    };
    bool inverted = t > 1;
    if (inverted) t = 1 / t;
    int k = static_cast<int>(t * 8 + 0.5);
    double c = k / 8.0;
    double u = (t - c) / (1 + t * c);  // |u| <= 1/16
    double z = u * u;
    double r = kAtanEighths[k] + (u + u * z * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9)))));
    return inverted ? kPiOver2 - r : r;
}

// e^r for |r| <= 0.35 (Taylor series to r^11: error below 1e-14).
double ExpKernel(double r) {
    double p = 1.0 / 3628800 + r * (1.0 / 39916800);
    p = 1.0 / 362880 + r * p;
    p = 1.0 / 40320 + r * p;
    p = 1.0 / 5040 + r * p;
    p = 1.0 / 720 + r * p;
    p = 1.0 / 120 + r * p;
    p = 1.0 / 24 + r * p;
    p = 1.0 / 6 + r * p;
    p = 0.5 + r * p;
    return 1.0 + r * (1.0 + r * p);
}

// 2^k as a double, for -1022 <= k <= 1023.
double PowerOfTwo(int k) {
    uint64_t u = static_cast<uint64_t>(k + 1023) << 52;
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// 2^v in double for any v the float functions need; beyond the float range it gives a value
// that rounds to infinity or zero.
double Exp2Double(double v) {
    if (v > 200) return 0x1p200;
    if (v < -200) return 0x1p-200;
    double k = RoundToInteger(v);
    return ExpKernel((v - k) * kLn2) * PowerOfTwo(static_cast<int>(k));
}

// The natural logarithm of a positive finite float, in double.
double LogPositive(float x) {
    int e = 0;
    if (x < 0x1p-126f) {  // subnormal: scale it up first
        x *= 0x1p24f;
        e = -24;
    }
    uint32_t u = Bits(x);
    e += static_cast<int>(u >> 23) - 127;
    double m = FromBits((u & 0x7FFFFFu) | 0x3F800000u);  // in [1, 2)
    if (m > 0x1.6a09e667f3bcdp+0) {  // above sqrt 2: use m/2 and one more power of two
        m *= 0.5;
        ++e;
    }
    // log m = 2 atanh s with s = (m-1)/(m+1), |s| <= 0.172: series to s^19.
    double s = (m - 1) / (m + 1);
    double z = s * s;
    double p = 1.0 / 19;
    for (int k = 17; k >= 1; k -= 2) p = p * z + 1.0 / k;
    return e * kLn2 + 2 * s * p;
}

bool IsInteger(float y) { return std::floor(y) == y; }
bool IsOddInteger(float y) { return IsInteger(y) && std::fabs(y) < 0x1p24f && (static_cast<int32_t>(y) & 1) != 0; }

}  // namespace

float Sin(float x) {
    if (std::fabs(x) < 0x1p-12f) return x;  // sin x = x - x^3/6 rounds to x (and keeps -0)
    if (!std::isfinite(x)) return x - x;
    double y;
    int n = Reduce(x, y);
    switch (n & 3) {
        case 0: return static_cast<float>(SinKernel(y));
        case 1: return static_cast<float>(CosKernel(y));
        case 2: return static_cast<float>(-SinKernel(y));
        default: return static_cast<float>(-CosKernel(y));
    }
}

float Cos(float x) {
    if (std::fabs(x) < 0x1p-12f) return 1;  // 1 - x^2/2 rounds to 1
    if (!std::isfinite(x)) return x - x;
    double y;
    int n = Reduce(x, y);
    switch (n & 3) {
        case 0: return static_cast<float>(CosKernel(y));
        case 1: return static_cast<float>(-SinKernel(y));
        case 2: return static_cast<float>(-CosKernel(y));
        default: return static_cast<float>(SinKernel(y));
    }
}

void SinCos(float x, float& sin, float& cos) {
    if (std::fabs(x) < 0x1p-12f) {  // the common unturned case; cos x = 1 - x^2/2 rounds to 1
        sin = x;
        cos = 1;
        return;
    }
    if (!std::isfinite(x)) {
        sin = cos = x - x;
        return;
    }
    double y;
    int n = Reduce(x, y);
    double s = SinKernel(y), c = CosKernel(y);
    switch (n & 3) {
        case 0: sin = static_cast<float>(s); cos = static_cast<float>(c); break;
        case 1: sin = static_cast<float>(c); cos = static_cast<float>(-s); break;
        case 2: sin = static_cast<float>(-s); cos = static_cast<float>(-c); break;
        default: sin = static_cast<float>(-c); cos = static_cast<float>(s); break;
    }
}

float Tan(float x) {
    if (std::fabs(x) < 0x1p-12f) return x;  // tan x = x + x^3/3 rounds to x
    if (!std::isfinite(x)) return x - x;
    double y;
    int n = Reduce(x, y);
    double s = SinKernel(y), c = CosKernel(y);
    return static_cast<float>((n & 1) ? -c / s : s / c);
}

float Atan(float x) {
    if (std::isnan(x)) return x + x;
    if (std::fabs(x) < 0x1p-12f) return x;  // atan x = x - x^3/3 rounds to x
    double r = AtanNonNegative(std::fabs(static_cast<double>(x)));
    return static_cast<float>(x < 0 ? -r : r);
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    bool left = std::signbit(x);
    double r;
    if (ay == 0) {
        r = left ? kPi : 0;  // atan2(+-0, -0) = +-pi, atan2(+-0, +0) = +-0
    } else if (std::isinf(ax) && std::isinf(ay)) {
        r = left ? 3 * kPiOver4 : kPiOver4;
    } else if (ax == 0 || std::isinf(ay)) {
        r = kPiOver2;
    } else if (std::isinf(ax)) {
        r = left ? kPi : 0;
    } else {
        r = AtanNonNegative(ay / ax);  // the quotient of two floats never overflows a double
        if (left) r = kPi - r;
    }
    return static_cast<float>(std::signbit(y) ? -r : r);
}

float Asin(float x) {
    if (std::isnan(x)) return x + x;
    if (std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(x) < 0x1p-12f) return x;  // asin x = x + x^3/6 rounds to x
    double a = std::fabs(static_cast<double>(x));
    double c = std::sqrt((1 - a) * (1 + a));  // both factors exact in double
    double r = AtanNonNegative(a / c);        // c = 0 gives infinity, so pi/2
    return static_cast<float>(x < 0 ? -r : r);
}

float Acos(float x) {
    if (std::isnan(x)) return x + x;
    if (std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
    double a = std::fabs(static_cast<double>(x));
    double s = std::sqrt((1 - a) * (1 + a));
    double r = AtanNonNegative(s / a);  // a = 0 gives infinity, so pi/2
    return static_cast<float>(x < 0 ? kPi - r : r);
}

float Exp(float x) {
    if (std::isnan(x)) return x + x;
    if (x > 89) return std::numeric_limits<float>::infinity();
    if (x < -104) return 0;
    double d = x;
    double k = RoundToInteger(d * kInvLn2);
    double r = (d - k * kLn2Hi) - k * kLn2Lo;  // the first step is exact
    return static_cast<float>(ExpKernel(r) * PowerOfTwo(static_cast<int>(k)));
}

float Exp2(float x) {
    if (std::isnan(x)) return x + x;
    if (x > 129) return std::numeric_limits<float>::infinity();
    if (x < -150) return 0;
    if (x >= -126 && x <= 127 && std::floor(x) == x) return static_cast<float>(PowerOfTwo(static_cast<int>(x)));
    return static_cast<float>(Exp2Double(x));
}

float Log(float x) {
    if (std::isnan(x)) return x + x;
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (x < 0) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(x)) return x;
    return static_cast<float>(LogPositive(x));
}

float Log2(float x) {
    if (std::isnan(x)) return x + x;
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (x < 0) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(x)) return x;
    if (uint32_t u = Bits(x); (u & 0x7FFFFFu) == 0) return static_cast<float>(static_cast<int>(u >> 23) - 127);  // 2^k: k
    return static_cast<float>(LogPositive(x) * kInvLn2);
}

float Pow(float x, float y) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (y == 0 || x == 1) return 1;  // even for a NaN
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (std::isinf(y)) {
        float ax = std::fabs(x);
        if (ax == 1) return 1;
        return (ax < 1) == (y < 0) ? inf : 0.0f;
    }
    bool odd = IsOddInteger(y);
    if (x == 0) {
        if (y < 0) return odd ? std::copysign(inf, x) : inf;
        return odd ? x : 0.0f;
    }
    if (std::isinf(x)) {
        float magnitude = y < 0 ? 0.0f : inf;
        return (x < 0 && odd) ? -magnitude : magnitude;
    }
    bool negative = false;
    if (x < 0) {
        if (!IsInteger(y)) return std::numeric_limits<float>::quiet_NaN();
        negative = odd;
    }
    double r = Exp2Double(static_cast<double>(y) * (LogPositive(std::fabs(x)) * kInvLn2));
    return static_cast<float>(negative ? -r : r);
}

float Fmod(float x, float y) {
    // Long division on the significands: every step is exact, so the result is too.
    uint32_t ux = Bits(x), uy = Bits(y);
    int ex = static_cast<int>((ux >> 23) & 0xFF), ey = static_cast<int>((uy >> 23) & 0xFF);
    uint32_t sign = ux & 0x80000000u;
    if ((uy << 1) == 0 || std::isnan(y) || ex == 0xFF) return (x * y) / (x * y);
    if ((ux << 1) <= (uy << 1)) return (ux << 1) == (uy << 1) ? 0 * x : x;
    if (ex == 0) {  // subnormal: normalise
        for (uint32_t i = ux << 9; (i >> 31) == 0; --ex, i <<= 1) {}
        ux <<= -ex + 1;
    } else {
        ux = (ux & 0x7FFFFFu) | 0x800000u;
    }
    if (ey == 0) {
        for (uint32_t i = uy << 9; (i >> 31) == 0; --ey, i <<= 1) {}
        uy <<= -ey + 1;
    } else {
        uy = (uy & 0x7FFFFFu) | 0x800000u;
    }
    for (; ex > ey; --ex) {
        uint32_t i = ux - uy;
        if ((i >> 31) == 0) {
            if (i == 0) return 0 * x;
            ux = i;
        }
        ux <<= 1;
    }
    uint32_t i = ux - uy;
    if ((i >> 31) == 0) {
        if (i == 0) return 0 * x;
        ux = i;
    }
    for (; (ux >> 23) == 0; ux <<= 1, --ex) {}
    if (ex > 0) {
        ux = (ux - 0x800000u) | (static_cast<uint32_t>(ex) << 23);
    } else {
        ux >>= -ex + 1;
    }
    return FromBits(ux | sign);
}

}  // namespace engine::Maths
