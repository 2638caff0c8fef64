#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// The front end's showcase: the game's art in every skin, a camera that turns the world upside
// down and back, a fill bar, particles, text in the interface's five languages and Arabic, and
// a button that plays a sound.
inline constexpr int kShowcaseScene = 91;
void RegisterShowcase(engine::SceneManager& scenes);

}  // namespace content
