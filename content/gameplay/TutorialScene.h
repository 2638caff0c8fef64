#pragma once

namespace engine {
class SceneManager;
}

namespace content {

inline constexpr int kTutorialScene = 6;

// The tutorial scene, added over the gameplay scene when a pop-up is due: the gate panel, the
// rescue panel and its pointer.
void RegisterTutorial(engine::SceneManager& scenes);

}  // namespace content
