#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"
#include "game/core/SceneIndexes.h"

namespace engine {
class RectTransform;
}

// The tutorial scene's one component: on its first frame it shows the pop-up that is due (the
// gate tutorial on the first game, then the rescue tutorial at the first trapped penguin),
// freezes the game while it is up, and unloads its own scene when done. Each pop-up's flag is
// stored before it shows, so it never shows twice.
class TutorialPopUp : public engine::Component {
public:
    engine::Ref<engine::SceneObject> BeforeGateTutorial;
    engine::Ref<engine::SceneObject> TrappedPenguin;
    engine::Ref<engine::RectTransform> pointer;
    engine::Ref<engine::SceneObject> currentTutorial;

    static constexpr int kTutorialScene = ToIndex(SceneIndexes::TUTORIAL);
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kShowSeconds = 2.5f;

    void Start() override;
    void StartTutorial(engine::SceneObject* panel, bool showObject);
    void EndTutorial();

private:
    engine::Routine EndAfter(float seconds);
    void PointAtPenguin();
};
