#pragma once
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
}

// The services every front end has, made in one order (services at the same place in a phase
// run in the order they were made): the screen, input, the UI with drawing, audio, the device.
// Each front end then sets them up (screen size, mixer, device).
void CreateServices(engine::Engine& engine);

// Makes sure the data folder exists (creating it if missing). False with a message in error
// when it names something that is not a folder or cannot be created; the message names it as
// --data-dir when it came from the command line (named), else as the data folder.
bool EnsureDataFolder(const std::string& folder, bool named, std::string& error);

// What both front ends do before the first frame: register every scene, check the start scene,
// open the preference store in dataDir and apply the --pref values, seed the random source.
// False with a message in error when the start scene is refused (OpenStartScene); the store is
// then left as it was, since the run is refused.
bool PrepareEngine(engine::Engine& engine, const Options& options, const std::string& dataDir, std::string& error);
// Opens the first scene now. False with a message in error when no such scene is registered, or
// when it is the tutorial, which only a run opens. The leaderboard and the shop open over the
// main menu, as in play, so that they can close.
bool OpenStartScene(engine::Engine& engine, int scene, std::string& error);
// Whether the scene can be a start scene, asked before anything is made on disk, on an engine of
// its own so the run's engine registers its scenes once. False with OpenStartScene's message.
bool StartSceneIsRegistered(int scene, std::string& error);
