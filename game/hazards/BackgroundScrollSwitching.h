#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Sprite.h"

// Makes the shaft look endless: two stacked background tiles and a column of decorations
// scroll down at a fixed speed and wrap to the top. Each time the difficulty level rises the
// art changes over three wraps: the transition piece covers the seam above the upper tile,
// then the tile moved to the top takes the new art, then the other one. Level L (from 2 on)
// shows bgs[L - 2]; past the end of bgs the last entry stays. Scrolls on game time. The
// decorations' places are drawn from a random source of its own, so the scenery never moves
// the run's draws: the same seed plays the same run with or without it.
class BackgroundScrollSwitching : public engine::Component {
public:
    // The lower tile (the one that leaves the screen next); swapped with background_2 at every
    // wrap.
    engine::Ref<engine::SceneObject> background_1;
    engine::Ref<engine::SceneObject> background_2;
    engine::Ref<engine::SceneObject> transition;
    // Its children are the decorations.
    engine::Ref<engine::SceneObject> objectsParent;
    engine::Ref<engine::SceneObject> m_lastObj;
    // Entry k is the art of difficulty level k + 2.
    std::vector<std::shared_ptr<engine::Sprite>> bgs;
    float topBorderPos = 0;
    float ObjectsPos = 0;
    int32_t speed = -6;  // units per second on y; negative is down
    int32_t objectsLoop = 0;
    int32_t backgroundIDX = 0;  // 1-based into bgs; 0 is the art the scene starts with
    bool IsDifficultyChanged = false;
    bool ShouldChange = false;
    bool IsBackgroundChanged = false;

    // Decorations stand this far apart, starting this far above the top of the view.
    static constexpr float kObjectSpacing = 3;
    static constexpr float kObjectsStartAbove = 2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnDifficultyChange();
    void ChangeBackground();
    void Switch();

private:
    void ShowCurrentArt(engine::SceneObject* tile);
    float RandomX();
    engine::Random scenery_{0x5ce7e};
};
