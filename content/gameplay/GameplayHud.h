#pragma once

namespace engine {
class Scene;
}

namespace content {

// The gameplay HUD on its own canvas: score, fish counter, the level bar with its two level
// labels, pointer and rescued penguins, the new-best notice and bonus banner, the pause button
// and page, the 3-2-1 resume countdown, and the end page with the scores and the revive offer.
// Needs the scene's GameManager to exist already (the HUD shares its run record).
void BuildGameplayHud(engine::Scene& scene);

}  // namespace content
