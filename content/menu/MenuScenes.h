#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// The scenes a player meets before and around a run: the logo (0), the splash "00_SplashScene"
// (1), the story (2), the main menu (3), and over it the leaderboard (4) and the skin shop (7).
void RegisterLogoScene(engine::SceneManager& scenes);
// The file of the picture the logo scene's first frame draws (the sprite "logo/studio"), for a
// window to read while it opens, before the manifests that name it are read.
inline constexpr const char* kLogoPictureFile = "art/logo/studio.png";
void RegisterSplashScene(engine::SceneManager& scenes);
void RegisterStoryScene(engine::SceneManager& scenes);
void RegisterMainMenu(engine::SceneManager& scenes);
void RegisterLeaderboard(engine::SceneManager& scenes);
void RegisterSkinShop(engine::SceneManager& scenes);

}  // namespace content
