#pragma once
#include "app/Options.h"

// Runs the game without a window (see README, "Headless runner"); returns the exit status.
int RunHeadless(const Options& options);
