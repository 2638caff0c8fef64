#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

class CanvasGroups : public UiFixture {};

// A page that fades in: its groups' alphas multiply down the tree into every quad it draws.
TEST_F(CanvasGroups, AlphaMultipliesIntoEverythingDrawnBelowIt) {
    SetScreen(1080, 1920);
    Image* page = Box("page", {0, 0}, 400);
    auto* outer = page->gameObject()->AddComponent<CanvasGroup>();
    Image* card = Box("card", {0, 0}, 200, page->gameObject());
    auto* inner = card->gameObject()->AddComponent<CanvasGroup>();
    Image* label = Box("label", {0, 0}, 50, card->gameObject());
    label->color = {1, 1, 1, 0.8f};
    struct Case {
        float outer, inner;
        bool innerEnabled;
        std::vector<float> alphas;  // page, card, label
    };
    const Case cases[] = {
        {1, 1, true, {1, 1, 0.8f}},
        {0.5f, 0.5f, true, {0.5f, 0.25f, 0.2f}},
        {0.5f, 0.5f, false, {0.5f, 0.5f, 0.4f}},  // a disabled group changes nothing
        {2, 0.5f, true, {1, 0.5f, 0.4f}},          // clamped to 0..1
        {0, 1, true, {}},                          // nothing drawn at all
    };
    for (const Case& c : cases) {
        outer->SetAlpha(c.outer);
        inner->SetAlpha(c.inner);
        inner->SetEnabled(c.innerEnabled);
        std::vector<float> alphas;
        for (const DrawItem& item : Draw().items()) alphas.push_back(item.color.a);
        ASSERT_EQ(alphas.size(), c.alphas.size()) << c.outer << " x " << c.inner;
        for (size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], c.alphas[i], 1e-6f);
    }
}

// While a group is locked its controls take a press from the world but do nothing with it.
TEST_F(CanvasGroups, ALockedGroupKeepsItsControlsFromActingAndTheWorldFromThePress) {
    SetScreen(1080, 1920);
    Image* page = Box("page", {0, 0}, 600);
    page->raycastTarget = false;
    auto* group = page->gameObject()->AddComponent<CanvasGroup>();
    Image* face = Box("button", {0, 0}, 200, page->gameObject());
    auto* button = face->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(*button, [&clicks] { ++clicks; });
    const Vec2 centre{540, 960};
    for (bool locked : {true, false}) {
        group->interactable = !locked;
        TapAt(centre);
        EXPECT_EQ(clicks, locked ? 0 : 1);
        EXPECT_FALSE(input().primaryPressedForWorld()) << "locked " << locked;
        EXPECT_EQ(button->IsInteractable(), !locked);
    }
    group->interactable = false;
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "a disabled group locks nothing";
}

}  // namespace
