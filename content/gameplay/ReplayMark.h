#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace content {

// Marks the gameplay scene as a replay being watched: a "REPLAY" badge at the top of the screen,
// in the HUD's look, and a close control (ReplayClose) beside it. The replay reads presses on
// the control itself (the player's presses never reach the game then). The badge speaks the
// player's language ("en", "fr", "pt", "es", "de"), not the stored one: the replay plays with
// the values its record began with.
void BuildReplayMark(engine::Scene& scene, const std::string& language);

}  // namespace content
