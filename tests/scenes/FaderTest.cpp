#include <cmath>
#include <vector>

#include "platform/object/RectTransform.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "game/scenes/SceneFader.h"
#include "game/core/SceneIndexes.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class FaderTest : public SceneFixture {
protected:
    void SetUp() override {
        Register(3, "Menu", [this] {
            engine::SceneObject* o = engine.CreateObject("Fade");
            overlay = o->AddComponent<engine::Image>();
            overlay->color = {0.1f, 0.2f, 0.3f, 1};
            fader = o->AddComponent<SceneFader>();
            fader->fadeIMG = overlay;
        });
        Register(5, "Game");
    }
    int Alpha() const { return static_cast<int>(std::lround(overlay->color.a * 255)); }

    engine::Image* overlay = nullptr;
    SceneFader* fader = nullptr;
};

TEST_F(FaderTest, TheSceneStartsNearlyOpaqueAndSettlesJustBelow140) {
    scenes().LoadSceneNow(3);
    std::vector<int> alphas;
    for (int i = 0; i < 60; ++i) {
        Frame();
        alphas.push_back(Alpha());
    }
    // 255 per second of game time, from 255: the last value applied is the first at or below 140.
    EXPECT_EQ(alphas[0], 250);
    EXPECT_LE(alphas.back(), 140);
    EXPECT_GT(alphas.back(), 135);
    // About 0.45 s, then it stays.
    size_t settled = 0;
    while (alphas[settled] != alphas.back()) ++settled;
    EXPECT_NEAR(static_cast<double>(settled), 27, 1);
    for (size_t i = settled; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], alphas.back());
    // Only the alpha moves.
    EXPECT_FLOAT_EQ(overlay->color.r, 0.1f);
    EXPECT_FLOAT_EQ(overlay->color.b, 0.3f);
}

TEST_F(FaderTest, FadesStandStillWhileTheTimeScaleIsZero) {
    scenes().LoadSceneNow(3);
    Frames(5);
    int before = Alpha();
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(Alpha(), before);
    fader->FadeInToScene(5);
    Frames(120);
    EXPECT_EQ(MainScene(), 3);
    engine::Time::SetTimeScale(1);
    EXPECT_GT(FramesUntilMain(5), 0);
}

// The play button: the overlay runs from 180 to 0 over one second, the load starts on the next
// frame and the game scene opens when it lands.
TEST_F(FaderTest, FadingIntoASceneTakesOneSecondBeforeTheLoadStarts) {
    scenes().LoadSceneNow(3);
    Frames(40);
    fader->FadeInToScene(5);
    EXPECT_EQ(Alpha(), 177);  // the first step ran at once
    int frame = 0, zeroAt = -1;
    while (MainScene() == 3 && frame < 200) {
        Frame();
        ++frame;
        if (zeroAt < 0 && MainScene() == 3 && Alpha() == 0) zeroAt = frame;
    }
    EXPECT_EQ(zeroAt, 59);  // 60 steps of 3 counting the one at the call
    // The load starts on the frame after alpha 0 and takes its two ends of frame.
    EXPECT_EQ(frame, 61);
    EXPECT_EQ(MainScene(), 5);
}

TEST_F(FaderTest, ASecondFadeWhileOneRunsIsIgnored) {
    int gameLoads = 0;
    Register(5, "Game", [&] { ++gameLoads; });
    scenes().LoadSceneNow(3);
    fader->FadeInToScene(5);
    Frame();
    fader->FadeInToScene(5);
    Frames(120);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(MainScene(), 5);
}

}  // namespace
