#include "content/demo/RunnerDemo.h"

#include "platform/scene/SceneManager.h"

namespace content {

void RegisterRunnerDemo(engine::SceneManager& scenes) {
    scenes.Register(kRunnerDemoScene, "RunnerDemo", [](engine::Scene&) {});
}

}  // namespace content
