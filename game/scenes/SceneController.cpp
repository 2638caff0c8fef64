/*
 * Adds scenes over the open ones and removes them again, through one shared instance.
 * LoadExtraScene notes each request in loading_ until its completion handler clears it, which
 * covers the gap before the scene manager reports the scene as open.
 */
#include "game/scenes/SceneController.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"

engine::Ref<SceneController> SceneController::Instance;

void SceneController::Awake() {
    if (!Instance)
        Instance = this;
    else
        engine().Destroy(this);
    engine().DontDestroyOnLoad(gameObject());
}

void SceneController::LoadExtraScene(int scene, std::function<void()> CallBack) {
    auto& scenes = engine().Service<engine::SceneManager>();
    // A refused request returns without running CallBack, so callers cannot count on it.
    if (scenes.GetSceneByBuildIndex(scene) || std::count(loading_.begin(), loading_.end(), scene)) {
        engine::Log::Info("SceneController: scene " + std::to_string(scene) + " is already open; not opened again");
        return;
    }
    auto op = scenes.LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    loading_.push_back(scene);
    engine::Ref<SceneController> self = this;
    op->OnCompleted([self, scene, CallBack = std::move(CallBack)] {
        // The controller may be gone when the load ends; CallBack runs regardless. The entry is
        // erased first, so CallBack already sees the request as finished.
        if (SceneController* c = self.Get()) {
            auto it = std::find(c->loading_.begin(), c->loading_.end(), scene);
            if (it != c->loading_.end()) c->loading_.erase(it);
        }
        if (CallBack) CallBack();
    });
}

void SceneController::UnloadExtraScene(int scene) {
    engine().Service<engine::SceneManager>().UnloadSceneAsync(scene);
}
