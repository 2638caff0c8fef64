#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/time/Routine.h"

// The story shown on the first launch: the children of StoryGroup are its screens, in order,
// each starting at scale 0. Each grows to full size in 0.25 s and stays for 0.9 s before the next
// one grows over it; after the last, "Story" is stored and the main menu opens. n screens last
// n x 1.15 s. A story with no screens at all goes straight to the menu.
class StoryboardController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> StoryGroup;
    int numOfScreens = 0;
    int currentScreen = 0;

    static constexpr float kGrowSeconds = 0.25f;
    static constexpr float kHoldSeconds = 0.9f;

    void Awake() override;
    void Start() override;
    void StartStory();
    void GoToNextScreen();
    engine::Routine ShowScreen();

private:
    void GrowScreen(int index);
    void Finish();
};
