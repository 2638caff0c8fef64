#pragma once

namespace engine {

// The transcendental functions the simulation uses, in single precision, written here so that a
// run gives the same bits on every compiler and maths library (glibc on the desktop, musl in the
// browser): they use IEEE double arithmetic only (no library call, no fused multiply-add), and
// are out-of-line functions, so no compiler folds them at build time with a different answer.
// Each result is within 1 ulp of the true value (almost always the correctly rounded float).
// Special values follow the C library: NaN in gives NaN; sin and cos of an infinity are NaN;
// the signs of zeros are kept (sin(-0) = -0, atan2(+-0, -0) = +-pi, ...).
// sqrt, floor, ceil, trunc, round, fabs, fmin and fmax are exactly specified by IEEE: use std.
namespace Maths {

float Sin(float x);
float Cos(float x);
// Both at once, from one argument reduction.
void SinCos(float x, float& sin, float& cos);
float Tan(float x);
float Atan(float x);
float Atan2(float y, float x);
float Asin(float x);
float Acos(float x);
float Exp(float x);
float Exp2(float x);
float Log(float x);
float Log2(float x);
float Pow(float x, float y);
// The exact remainder x - n*y with n the quotient truncated toward zero (sign of x).
float Fmod(float x, float y);

}  // namespace Maths
}  // namespace engine
