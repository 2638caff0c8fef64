#pragma once
#include <functional>

#include "platform/object/Engine.h"

namespace content {

// What the front end keeps of the runs played, as the leaderboard page asks of it. A front end
// that keeps records fills in both; without one, hasBest is empty and no run can be watched.
class KeptRuns : public engine::EngineService {
public:
    explicit KeptRuns(engine::Engine&) {}

    // Whether the best run's record is there to be watched.
    std::function<bool()> hasBest;
    // Plays the best run's record in the gameplay scene, instead of the player's input.
    std::function<void()> watchBest;
};

}  // namespace content
