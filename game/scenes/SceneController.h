#pragma once
#include <functional>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

// Opens and closes the scenes shown over the main one (the leaderboard, the shop, the tutorial).
// One lives for the whole app: the first made becomes Instance and survives scene loads; a later
// copy removes its own component (its object still moves to the survivors, as the first did).
class SceneController : public engine::Component {
public:
    // The live controller; empty until one is made, and again once it has been destroyed.
    static engine::Ref<SceneController> Instance;

    // Opens the scene over the open ones, asynchronously; CallBack (may be empty) runs on the
    // main loop when it has opened. A scene that is already open, or on its way, is not opened
    // a second time: a button tapped twice before the first load lands would otherwise stack
    // two copies, and closing one would leave the other in the way.
    void LoadExtraScene(int scene, std::function<void()> CallBack);
    // Starts closing an added scene; nothing waits for it.
    void UnloadExtraScene(int scene);

    void Awake() override;

private:
    std::vector<int> loading_;  // asked for, not opened yet
};
