#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// Every animation of every skeleton side by side: the player's five in each skin, the trapped
// penguin's looks, the rescue bar's small penguins and the menu's two.
inline constexpr int kSkeletonDemoScene = 92;
void RegisterSkeletonDemo(engine::SceneManager& scenes);

}  // namespace content
