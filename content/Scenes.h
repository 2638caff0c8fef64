#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// Registers every scene of the game with its number, name and builder: one call per scene
// file. The front ends call it once per engine, before the first scene opens.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
