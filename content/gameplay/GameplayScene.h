#pragma once

namespace engine {
class SceneManager;
}

namespace content {

inline constexpr int kGameplayScene = 5;

// The gameplay scene, with the runner's state-line probe and the --autoplay bot.
void RegisterGameplay(engine::SceneManager& scenes);

}  // namespace content
