#pragma once
#include "app/Options.h"

// Runs the game in its window; returns the process exit status. Implemented by the window front
// end (app/WindowMain.cpp); a build without it answers with a message.
int RunWindow(const Options& options);
