#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Maths.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;  // the usual overshoot: about 10% past the ends
// Height of the first swing of sin(3 pi t) e^(-3t), so the punch reaches the target exactly.
constexpr float kPunchPeak = 0.63752486f;
}  // namespace

float Evaluate(Ease ease, float t) {
    using Mathf::PI;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - Maths::Cos(t * PI / 2);
        case Ease::OutSine: return Maths::Sin(t * PI / 2);
        case Ease::InOutSine: return (1 - Maths::Cos(t * PI)) / 2;
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::Punch:
            if (t <= 0 || t >= 1) return 0;
            return Maths::Sin(3 * PI * t) * Maths::Exp(-3 * t) / kPunchPeak;
    }
    return t;
}

}  // namespace engine
