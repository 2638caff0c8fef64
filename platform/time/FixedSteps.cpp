#include "platform/time/FixedSteps.h"

#include <cmath>

namespace engine {

namespace {
// Time given as 1/90 or 1/144 s adds up to whole steps only within rounding; a step that is due
// to within this is due now, so three 1/180 s calls make one step and not one a call later.
constexpr double kSlack = 1e-9;
}  // namespace

int FixedSteps::TimePassed(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) owed_ += seconds;
    const double steps = std::floor((owed_ + kSlack) / kStep);
    int due = 0;
    if (steps > kMaxPerPicture) {
        due = kMaxPerPicture;
        dropped_ += static_cast<long long>(steps) - kMaxPerPicture;
        owed_ = 0;  // what is left over from the dropped time is dropped with it
        return due;
    }
    due = static_cast<int>(steps);
    owed_ -= due * kStep;
    if (owed_ < 0) owed_ = 0;
    return due;
}

float FixedSteps::alpha() const {
    const double a = owed_ / kStep;
    return a >= 1 ? 0.999999f : static_cast<float>(a);
}

double FixedSteps::untilNext() const { return owed_ >= kStep ? 0 : kStep - owed_; }

}  // namespace engine
