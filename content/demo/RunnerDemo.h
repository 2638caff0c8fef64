#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// A small scene for the headless runner's own tests, well away from the game's numbers.
inline constexpr int kRunnerDemoScene = 90;
void RegisterRunnerDemo(engine::SceneManager& scenes);

}  // namespace content
