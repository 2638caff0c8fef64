#pragma once

namespace engine {
class RunnerReport;
}

namespace content {

// Tells the headless runner what the game reports: the UI objects it names in every state line
// (the game's screens, then the demo scenes). The headless front end calls it once per engine.
void RegisterRunnerView(engine::RunnerReport& report);

}  // namespace content
