#include <vector>

#include "platform/ui/Slider.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

// A 400 pixel wide slider across the screen's middle (x 340 to 740 at the reference size), with
// a handle child, recording every value it reports.
class SliderDrag : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* object = Element("musicSlider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50});
        object->AddComponent<Image>();
        slider = object->AddComponent<Slider>();
        handle = Element("handle", object, {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {40, 0});
        handle->AddComponent<Image>();
        slider->handleRect = handle->GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    void Frame() { engine.RunFrame(1.0 / 60); }
    // Screen point a fraction t across the slider, dy above its middle line.
    static Vec2 Across(float t, float dy = 0) { return {340 + 400 * t, 960 + dy}; }

    Slider* slider = nullptr;
    SceneObject* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderDrag, AHeldPressFollowsThePointerUntilReleased) {
    input().QueuePointerDown(Across(0.25f));
    Frame();
    EXPECT_FALSE(input().primaryPressedForWorld());
    EXPECT_EQ(ui().draggedSlider(), slider);

    input().QueuePointerMove(Across(0.75f, 200));  // off the track's height: still dragging
    Frame();
    Frame();  // held without moving: no new report
    input().QueuePointerMove(Across(1.5f));       // beyond the end: clamped
    Frame();
    input().QueuePointerUp(Across(0.5f));
    Frame();
    EXPECT_EQ(ui().draggedSlider(), nullptr);
    input().QueuePointerMove(Across(0.1f));  // released: moving on does nothing
    Frame();

    std::vector<float> expected{0.25f, 0.75f, 1.0f, 0.5f};
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-4) << i;
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4);
    EXPECT_NEAR(handle->GetComponent<RectTransform>()->anchorMin().x, 0.5f, 1e-4);
}

TEST_F(SliderDrag, APressOnTheHandleDragsAndOneQuickDragInAFrameEndsWhereItCameUp) {
    slider->SetValueWithoutNotify(0.5f);
    // Down on the handle (a child image), moved and released before the next frame.
    input().QueuePointerDown(Across(0.5f));
    input().QueuePointerMove(Across(0.6f));
    input().QueuePointerUp(Across(0.9f));
    Frame();
    ASSERT_EQ(values.size(), 1u);  // the press lands where the value already is
    EXPECT_NEAR(values[0], 0.9f, 1e-4);
    EXPECT_EQ(ui().draggedSlider(), nullptr);
}

TEST_F(SliderDrag, ADragThatStartedElsewhereLeavesTheSliderAlone) {
    slider->SetValueWithoutNotify(0.5f);
    input().QueuePointerDown({100, 100});
    Frame();
    EXPECT_TRUE(input().primaryPressedForWorld());
    input().QueuePointerMove(Across(0.9f));
    Frame();
    input().QueuePointerUp(Across(0.2f));
    Frame();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(slider->value(), 0.5f);
}

TEST_F(SliderDrag, ASliderThatStopsBeingInteractableOrGoesAwayStopsFollowing) {
    input().QueuePointerDown(Across(0.2f));
    Frame();
    slider->interactable = false;
    input().QueuePointerMove(Across(0.8f));
    Frame();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.2f, 1e-4);

    slider->interactable = true;
    input().QueuePointerDown(Across(0.4f));  // a fresh press (its up was lost)
    Frame();
    engine.Destroy(slider->gameObject());
    Frame();
    input().QueuePointerMove(Across(0.9f));
    Frame();  // nothing left to move, nothing reached
    EXPECT_EQ(ui().draggedSlider(), nullptr);
    EXPECT_EQ(values.size(), 2u);
}

}  // namespace
