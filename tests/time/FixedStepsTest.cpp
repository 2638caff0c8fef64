/*
 * Feeds display frame times into the fixed-step counter and checks how many steps of 1/60 s it
 * asks for, what fraction is left over, and what it does with a stall or an impossible time. The
 * first call on a fresh counter yields one step even for zero time, so the tests make that call
 * before they count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/FixedSteps.h"

using engine::FixedSteps;

namespace {

// Steps run over `seconds` of display frames of 1/hz each, after the first frame.
int StepsOver(double hz, double seconds, FixedSteps& steps) {
    int run = 0;
    const int frames = static_cast<int>(std::lround(seconds * hz));
    for (int i = 0; i < frames; ++i) run += steps.TimePassed(1.0 / hz);
    return run;
}

TEST(FixedSteps, OneStepEverySixtiethOfASecondAtAnyDisplayRate) {
    for (double hz : {30.0, 60.0, 75.0, 90.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE(hz);
        FixedSteps steps;
        EXPECT_EQ(steps.TimePassed(0), 1) << "the first picture has a step to show";
        EXPECT_EQ(StepsOver(hz, 10, steps), 600);
        EXPECT_GE(steps.alpha(), 0);
        EXPECT_LT(steps.alpha(), 1);
    }
    // Whole steps made of thirds land on the step, not a call late.
    FixedSteps thirds;
    // Uses up the first step, so that the counts below come from elapsed time alone.
    thirds.TimePassed(0);
    EXPECT_EQ(thirds.TimePassed(1.0 / 180) + thirds.TimePassed(1.0 / 180), 0);
    EXPECT_EQ(thirds.TimePassed(1.0 / 180), 1);
}

TEST(FixedSteps, AlphaAndTheNextStepFollowTheTimeLeftOver) {
    FixedSteps steps;
    steps.TimePassed(0);
    // A quarter of a step is too little to run one, so it stays as alpha 0.25 with 0.75 of a step
    // to go.
    EXPECT_EQ(steps.TimePassed(0.25 / 60), 0);
    EXPECT_NEAR(steps.alpha(), 0.25, 1e-6);
    EXPECT_NEAR(steps.untilNext(), 0.75 / 60, 1e-9);
    EXPECT_EQ(steps.TimePassed(1.0 / 60), 1);
    EXPECT_NEAR(steps.alpha(), 0.25, 1e-6);
}

TEST(FixedSteps, AStallRunsAFewStepsAndDropsTheRest) {
    FixedSteps steps;
    steps.TimePassed(0);
    EXPECT_EQ(steps.TimePassed(10), FixedSteps::kMaxPerPicture) << "ten seconds away is not 600 steps at once";
    // Ten seconds hold 600 steps; those not run are counted as dropped, not saved for later calls.
    EXPECT_EQ(steps.dropped(), 600 - FixedSteps::kMaxPerPicture);
    EXPECT_EQ(steps.alpha(), 0);
    EXPECT_EQ(steps.TimePassed(1.0 / 60), 1) << "and the game goes on at its pace";
    // Time that cannot be real is no time.
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(steps.TimePassed(bad), 0) << bad;
}

}  // namespace
