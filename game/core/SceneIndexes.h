#pragma once
#include <cstdint>

// The game's scenes by their number in the build. Scene 0, with no name here, is the logo scene
// the app opens first; the splash can also be loaded by its name, "00_SplashScene".
enum class SceneIndexes : int32_t {
    SPLASH = 1,
    STORY = 2,
    MAIN_MENU = 3,
    LEADERBOARD = 4,  // over the main menu
    GAMEPLAY = 5,
    TUTORIAL = 6,     // over the gameplay scene
    SKINS = 7,        // over the main menu
};

constexpr int ToIndex(SceneIndexes scene) { return static_cast<int>(scene); }

// The logo scene's number and the splash scene's name, which the start-up sequence uses.
inline constexpr int kLogoScene = 0;
inline constexpr const char* kSplashSceneName = "00_SplashScene";
