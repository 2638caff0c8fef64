#pragma once
#include "platform/backend/headless/RunnerReport.h"

namespace content {

// A bot that plays the gameplay scene the way a player reads the screen: it looks at what comes
// down each side and how far off it is, at the walls in the way and at how much the penguin has
// melted, and taps to cross. After a run ends it starts the next one a moment later, so a soak
// can run for hours. It never spends fish.
struct AutoplaySettings {
    // Seconds of game time a run lasts before the bot stops tapping and lets the run end, so a
    // soak goes through deaths, end pages and restarts; 0 plays every run as well as it can.
    // With it set, the bot logs each run's start and end (run number, simulated time, frame).
    double dieAfter = 0;
};
engine::RunnerReport::AutoplayBot MakeAutoplayBot(AutoplaySettings settings = {});

}  // namespace content
