#include "content/Scenes.h"

#include "content/demo/RunnerDemo.h"
#include "platform/scene/SceneManager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    RegisterRunnerDemo(scenes);
}

}  // namespace content
