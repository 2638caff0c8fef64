#pragma once

namespace engine {
class Engine;
}

namespace content {

// The objects that live for the whole process: the game controller with its data assets and
// the audio manager. Any scene may bring them; the first copies stay, later ones remove
// themselves. A later copy is handed the live controller's assets, so every scene shares one
// run record.
void AddGameControl(engine::Engine& e);

}  // namespace content
