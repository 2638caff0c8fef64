#pragma once
#include "platform/backend/headless/RunnerReport.h"

namespace content {

// A bot that plays the gameplay scene the way a player reads the screen: it looks at what comes
// down each side and how far off it is, at the walls in the way and at how much the penguin has
// melted, and taps to cross. After a run ends it starts the next one a moment later, so a soak
// can run for hours. It never spends fish.
engine::RunnerReport::AutoplayBot MakeAutoplayBot();

}  // namespace content
