#pragma once
#include <string>

#include "app/WindowMain.h"

namespace engine {
class Engine;
}

// What both front ends do before the first frame: register every scene, open the preference
// store in dataDir and apply the --pref values, seed the random source.
void PrepareEngine(engine::Engine& engine, const Options& options, const std::string& dataDir);
// Opens the first scene now. False with a message in error when no such scene is registered.
bool OpenStartScene(engine::Engine& engine, int scene, std::string& error);
