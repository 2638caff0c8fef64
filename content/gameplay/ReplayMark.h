#pragma once

namespace engine {
class Scene;
}

namespace content {

// Marks the gameplay scene as a replay being watched: a "REPLAY" badge at the top of the screen,
// in the HUD's look and the stored language, and a close control (ReplayClose) beside it. The
// replay reads presses on the control itself (the player's presses never reach the game then).
void BuildReplayMark(engine::Scene& scene);

}  // namespace content
