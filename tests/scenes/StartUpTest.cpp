/*
 * Walks the game's start-up path in a headless engine, one fixed step at a time: logo, splash,
 * story, menu. SetUp registers a builder for each scene, and loading the scene runs it, so fields
 * a builder reads must be set before the load. The preference store outlives scene loads within a
 * test, and its keys decide whether the language is taken again and whether the story is shown.
 */
#include <string>
#include <vector>

#include "platform/object/SceneObject.h"
#include "platform/ui/Image.h"
#include "game/scenes/LogoScene_Manager.h"
#include "game/core/SceneIndexes.h"
#include "game/scenes/SplashLoadingScreen.h"
#include "game/scenes/StoryboardController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class StartUpTest : public SceneFixture {
protected:
    void SetUp() override {
        Register(kLogoScene, "Logo", [this] {
            engine::SceneObject* logo = engine.CreateObject("Logo");
            auto* image = logo->AddComponent<engine::Image>();
            // Starts inactive so that a test can tell the manager switched it on.
            logo->SetActive(false);
            engine.CreateObject("LogoManager")->AddComponent<LogoScene_Manager>()->Vorn_Logo = image;
        });
        Register(1, kSplashSceneName, [this] {
            engine::SceneObject* bar = engine.CreateObject("Bar");
            // Kept so that the tests can read the fill while the splash runs. Each load of this
            // scene replaces it.
            this->bar = bar->AddComponent<engine::Image>();
            this->bar->fillAmount = 0;
            bar->AddComponent<SplashLoadingScreen>();
        });
        Register(2, "Story", [this] {
            engine::SceneObject* group = engine.CreateObject("StoryGroup");
            for (int i = 0; i < storyScreens; ++i) {
                engine::SceneObject* screen = engine.CreateObject("Screen" + std::to_string(i), group);
                // Zero scale makes a screen's growth to 1 measurable.
                screen->transform().SetLocalScale({0, 0});
            }
            engine.CreateObject("Story")->AddComponent<StoryboardController>()->StoryGroup = group;
        });
        // Nothing to build: the tests only check that this scene becomes the main one.
        Register(3, "Menu");
    }
    engine::Image* bar = nullptr;
    // Read when the story scene is built, so a change counts from the next load.
    int storyScreens = 3;
};

TEST(LanguageCodeTest, TheDeviceLanguageMapsToOneOfTheFiveCodes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"English", "en"}, {"French", "fr"}, {"Portuguese", "pt"}, {"Spanish", "es"},
        {"German", "de"},  {"Italian", "en"}, {"Arabic", "en"},   {"Unknown", "en"},
    };
    for (const auto& [device, code] : cases) EXPECT_EQ(LogoScene_Manager::LanguageCodeFor(device), code) << device;
}

TEST_F(StartUpTest, TheFirstLaunchTakesTheDeviceLanguageAndShowsTheLogoForAThirdOfASecond) {
    device().SetSystemLanguage("German");
    scenes().LoadSceneNow(kLogoScene);
    Frame();
    EXPECT_TRUE(engine.Find("Logo"));  // made active on the first frame
    EXPECT_EQ(prefs().GetString("Language"), "de");
    EXPECT_EQ(prefs().GetString("systemLang_taken"), "yes");
    // 0.3 s: the splash replaces the logo at the end of the 18th frame (the call is due then).
    EXPECT_EQ(FramesUntilMain(1) + 1, 19);
}

TEST_F(StartUpTest, ALanguageChosenInTheMenuOutlivesTheDevicesLanguage) {
    prefs().SetString("Language", "fr");
    prefs().SetString("systemLang_taken", "yes");
    device().SetSystemLanguage("Spanish");
    scenes().LoadSceneNow(kLogoScene);
    // Enough frames for the manager to act, yet well before the splash takes over.
    Frames(3);
    EXPECT_EQ(prefs().GetString("Language"), "fr");
    // Any other marker takes the device language again.
    prefs().SetString("systemLang_taken", "no");
    scenes().LoadSceneNow(kLogoScene);
    Frames(3);
    EXPECT_EQ(prefs().GetString("Language"), "es");
}

// The bar is full after exactly five seconds of splash, and the next scene shows right then.
TEST_F(StartUpTest, TheSplashBarFillsInFiveSecondsAndLeadsToTheStoryOrTheMenu) {
    // The order matters: once set, the "Story" key stays for the rest of the test, so the first
    // launch has to come first.
    for (bool storySeen : {false, true}) {
        SCOPED_TRACE(storySeen ? "story seen" : "first launch");
        if (storySeen) prefs().SetInt("Story", 1);
        scenes().LoadSceneNow(1);
        std::vector<float> fills;
        // The cap of 400 ends the loop if the splash never leaves, and the size check then fails.
        while (MainScene() == 1 && fills.size() < 400) {
            Frame();
            // The frame that changes the scene is not recorded, so 300 frames leave 299 fills.
            if (MainScene() == 1) fills.push_back(bar->fillAmount);
        }
        // The scene changes at the end of the 300th splash frame: 300 x 1/60 s.
        ASSERT_EQ(fills.size(), 299u);
        EXPECT_NEAR(fills[0], 1.0f / 300, 1e-6);
        // Index 149 is the 150th frame: 2.5 s of 5 s, half the bar.
        EXPECT_NEAR(fills[149], 0.5f, 1e-5);
        EXPECT_LT(fills.back(), 1.0f);
        EXPECT_EQ(MainScene(), storySeen ? 3 : 2);
    }
}

TEST_F(StartUpTest, TheStoryShowsEachScreenFor115SecondsThenStoresItselfAndOpensTheMenu) {
    for (int screens : {3, 4}) {
        SCOPED_TRACE(screens);
        storyScreens = screens;
        // The pass before stored this key; left in place, it would satisfy the HasKey check below
        // by itself.
        prefs().DeleteKey("Story");
        scenes().LoadSceneNow(2);
        // One screen takes 1.15 s x 60 = 69 frames, so 3 screens give 207 and 4 give 276. If the
        // menu never comes, the result is -1 and the range check fails.
        int frames = FramesUntilMain(3);
        // n x (0.25 + 0.9) s at 60 frames a second, within a frame per screen.
        EXPECT_NEAR(frames, screens * 69, screens);
        EXPECT_TRUE(prefs().HasKey("Story"));
    }
}

TEST_F(StartUpTest, StoryScreensGrowInTurnAndStay) {
    scenes().LoadSceneNow(2);
    auto scale = [&](int i) { return engine.Find("Screen" + std::to_string(i))->transform().localScale().x; };
    Frames(15);  // 0.25 s: the first has grown
    EXPECT_FLOAT_EQ(scale(0), 1);
    EXPECT_FLOAT_EQ(scale(1), 0);
    // 84 frames in all, or 1.4 s: the second screen starts at 1.15 s and is full at 1.4 s, while
    // the third waits until 2.3 s.
    Frames(69);
    EXPECT_FLOAT_EQ(scale(0), 1);
    EXPECT_FLOAT_EQ(scale(1), 1);
    EXPECT_FLOAT_EQ(scale(2), 0);
}

// With no screens there is no wait, but the story must still be marked as seen.
TEST_F(StartUpTest, AStoryWithoutScreensGoesStraightToTheMenu) {
    storyScreens = 0;
    scenes().LoadSceneNow(2);
    EXPECT_EQ(FramesUntilMain(3), 1);
    EXPECT_TRUE(prefs().HasKey("Story"));
}

}  // namespace
