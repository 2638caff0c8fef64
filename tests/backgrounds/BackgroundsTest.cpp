/*
 * Runs the scrolling background, the scrolling surface and the view-filling sprite inside a real
 * engine, stepping frames of 1/60 second and reading the results back off the scene objects. The
 * fixture builds the camera and screen bounds, and each background test then wires its tiles by
 * hand and runs one frame before it checks or changes anything. Level rises go in through the
 * static difficulty scale and its event, and they show up as art changes counted in wraps of the
 * tiles. The expected numbers follow from a view 10 units high and a world speed of 6 units a
 * second, which is 0.1 unit a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/DifficultyManager.h"
#include "game/core/GameManager.h"
#include "game/hazards/BackgroundScrollSwitching.h"
#include "game/hazards/ScaleSpriteToFillOrthographicCamera.h"
#include "game/hazards/SpriteScroll.h"
#include "game/core/ScreenBounds.h"
#include "platform/core/Random.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// An opaque sprite of one plain colour. At 100 pixels to the world unit the default is 1 x 1 unit,
// and 200 x 100 gives 2 x 1. The sprite's name is set because ArtOf tells one art from another by
// it.
std::shared_ptr<engine::Sprite> Art(const std::string& name, int width = 100, int height = 100) {
    auto texture = engine::Texture::Create(name, width, height,
                                           std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 255));
    auto sprite = engine::Sprite::Create(texture);
    sprite->name = name;
    return sprite;
}

// Each test gets a fresh engine, but the game's class fields are static and outlive it, so they
// are reset on both sides of a test.
class BackgroundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetClassFields();
        // LevelUp leaves its level in this static, so every test has to start again from 1.
        DifficultyManager::difficultyScale = 1;
        engine.OpenScene(5, "Game", false);
        engine::SceneObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        // The orthographic size is half the view's height: 5 gives a view 10 high, and the aspect
        // of 0.5 makes it 5 wide. The tile spacing, wrap counts and fill scales below all rest on
        // these two values.
        camera->orthographicSize = 5;
        camera->SetAspect(0.5f);
        engine::LogCapture quiet;  // no ice strip in this scene
        auto* bounds = engine.CreateObject("ScreenBounds")->AddComponent<ScreenBounds>();
        // The decorations test expects every x between -2 and 2, the same distance from the centre
        // as this edge.
        bounds->screenMaxEdgePoint = -2;
    }
    // The surface test raises the world speed, which must not carry over into tests outside this
    // fixture.
    void TearDown() override { GameManager::ResetClassFields(); }

    // The art may be null, as it is for the transition, and ArtOf then answers "none".
    engine::SceneObject* Tile(const std::string& name, float y, const std::shared_ptr<engine::Sprite>& art) {
        engine::SceneObject* o = engine.CreateObject(name);
        o->transform().SetPosition({0, y});
        o->AddComponent<engine::SpriteRenderer>()->sprite = art;
        return o;
    }
    // Builds a background ready for its first frame: two tiles one view height apart, at 0 and 10,
    // and the transition parked far below the view at -50. The fields are filled in after the
    // component is added, so no frame may run before this returns.
    BackgroundScrollSwitching* Background(std::vector<std::shared_ptr<engine::Sprite>> bgs, int decorations = 0) {
        engine::SceneObject* o = engine.CreateObject("Background");
        auto* b = o->AddComponent<BackgroundScrollSwitching>();
        b->background_1 = Tile("Lower", 0, start);
        b->background_2 = Tile("Upper", 10, start);
        b->transition = Tile("Transition", -50, nullptr);
        engine::SceneObject* parent = engine.CreateObject("Decorations");
        for (int i = 0; i < decorations; ++i) engine.CreateObject("Deco" + std::to_string(i), parent);
        b->objectsParent = parent;
        b->bgs = std::move(bgs);
        return b;
    }
    // Looks the object up by name, so the answer stays with "Lower" or "Upper" even after the two
    // have swapped places in background_1.
    std::string ArtOf(const char* name) {
        auto& sprite = engine.Find(name)->GetComponent<engine::SpriteRenderer>()->sprite;
        return sprite ? sprite->name : "none";
    }
    float Y(const char* name) { return engine.Find(name)->transform().position().y; }
    void Frame() { engine.RunFrame(1.0 / 60); }
    // Runs frames up to and including the next wrap (the lower tile jumping back up).
    int UntilWrap(BackgroundScrollSwitching* b) {
        for (int n = 1; n < 1000; ++n) {
            // A wrap is seen as background_1 changing to the other tile. The count includes the
            // frame of the wrap itself.
            engine::SceneObject* lower = b->background_1.Get();
            Frame();
            if (b->background_1.Get() != lower) return n;
        }
        // No wrap in 999 frames, far more than the 100 that one takes at the starting speed.
        return -1;
    }
    // The scale is set before the event is raised, so a listener that reads it sees the new level.
    // Listeners run inside Raise: the tests read backgroundIDX straight after, with no frame
    // between.
    void LevelUp(int level) {
        DifficultyManager::difficultyScale = level;
        DifficultyManager::DIFFICULTY_CHANGE_EVENT.Raise();
    }

    engine::Engine engine;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Sprite> start = Art("start");
};

TEST_F(BackgroundsTest, TilesWrapEveryScreenHeightOverTheirSpeedAndOnlyOnGameTime) {
    auto* b = Background({});
    Frame();
    EXPECT_FLOAT_EQ(b->topBorderPos, 10);
    EXPECT_EQ(UntilWrap(b) + 1, 100);  // 10 units at 6 a second: 100 frames, the first ran above
    // The tile that wrapped is now the upper one and the other has arrived at 0, so the pair
    // stands just as it did at the start with the names exchanged. That is why the next wrap takes
    // a full 100 frames.
    EXPECT_FLOAT_EQ(Y("Lower"), 10);
    EXPECT_FLOAT_EQ(Y("Upper"), 0);
    EXPECT_EQ(b->background_1.Get(), engine.Find("Upper"));
    EXPECT_EQ(UntilWrap(b), 100);
    // With the time scale at 0 frames still run but game time stands still, so the tiles must not
    // move.
    engine.clock().SetTimeScale(0);
    float y = Y("Lower");
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(Y("Lower"), y);
}

TEST_F(BackgroundsTest, DecorationsStandInAColumnAndComeBackAboveTheHighest) {
    auto* b = Background({}, 4);
    Frame();
    std::vector<float> ys;
    for (int i = 0; i < 4; ++i) {
        engine::Vec2 p = engine.Find("Deco" + std::to_string(i))->transform().position();
        ys.push_back(p.y);
        EXPECT_GE(p.x, -2);
        EXPECT_LE(p.x, 2);
    }
    const float drift = 6.0f / 60;  // the first frame's scroll
    // The column starts at 7 with steps of 3: 7, 10, 13, 16. One frame has already moved it down
    // by 0.1, so the first stands at 6.9 and the last at 15.9.
    EXPECT_NEAR(ys[0], 7 - drift, 1e-4);
    EXPECT_NEAR(ys[3], 16 - drift, 1e-4);
    // m_lastObj is the highest decoration, the one the next to come back is placed above.
    EXPECT_EQ(b->m_lastObj.Get(), engine.Find("Deco3"));
    // The scenery draws from its own source: the run's draws are where they would be without it.
    engine::Random untouched(1);
    // Holds only while the engine's own source starts from seed 1, like the one it is compared
    // with.
    EXPECT_EQ(engine.random().NextU64(), untouched.NextU64());
    // Deco0 goes below -10 after (17 - drift) / 6 s and comes back 3 above Deco3 (which then
    // takes its own step of that frame).
    for (int i = 0; i < 170; ++i) Frame();
    // From 6.9 at 0.1 a frame, 169 frames bring Deco0 to -10 and the 170th takes it below, so it
    // has only just come back.
    EXPECT_EQ(b->m_lastObj.Get(), engine.Find("Deco0"));
    EXPECT_NEAR(engine.Find("Deco0")->transform().position().y - engine.Find("Deco3")->transform().position().y,
                3 + drift, 1e-3);
}

// One level rise: seam covered at the first wrap, the top tile at the second, the other at the
// third; past the end of the art the last one stays and the seam shows again.
TEST_F(BackgroundsTest, ALevelRiseChangesTheArtOverThreeWraps) {
    auto* b = Background({Art("ice2"), Art("ice3")});
    Frame();
    LevelUp(2);
    // The index stands one past the art being brought in: at 1 the tiles are about to take ice2,
    // the first entry.
    EXPECT_EQ(b->backgroundIDX, 1);
    UntilWrap(b);
    // The top tile is centred on 10 and spans 10 units, so 15 is its upper edge. The next tile to
    // wrap brings the new art in against that edge.
    EXPECT_NEAR(Y("Transition"), 15, 1e-4);
    EXPECT_EQ(ArtOf("Lower"), "start");
    EXPECT_EQ(ArtOf("Upper"), "start");
    UntilWrap(b);  // "Upper" goes to the top
    EXPECT_EQ(ArtOf("Upper"), "ice2");
    EXPECT_EQ(ArtOf("Lower"), "start");
    UntilWrap(b);
    EXPECT_EQ(ArtOf("Lower"), "ice2");
    LevelUp(3);
    // A whole change again, but the tiles have traded parts: after an odd number of wraps it is
    // "Lower" that takes the new art first.
    for (int i = 0; i < 3; ++i) UntilWrap(b);
    EXPECT_EQ(ArtOf("Lower"), "ice3");
    EXPECT_EQ(ArtOf("Upper"), "ice3");
    LevelUp(4);
    // Two arts, so 2 is the end of the list and a further rise leaves the index there.
    EXPECT_EQ(b->backgroundIDX, 2);
    UntilWrap(b);
    EXPECT_NEAR(Y("Transition"), 15, 1e-4);
    for (int i = 0; i < 2; ++i) UntilWrap(b);
    EXPECT_EQ(ArtOf("Lower"), "ice3");
}

TEST_F(BackgroundsTest, ARiseDuringAChangeRestartsItWithTheNewArt) {
    auto* b = Background({Art("ice2"), Art("ice3")});
    Frame();
    LevelUp(2);
    UntilWrap(b);
    UntilWrap(b);  // one tile shows ice2
    // Comes after two of the three wraps, with "Upper" on ice2 and "Lower" still on its starting
    // art. The change begins anew, so three more wraps are run before both tiles are checked.
    LevelUp(3);
    UntilWrap(b);   // the other tile takes the current art, and the seam is covered again
    UntilWrap(b);
    UntilWrap(b);
    EXPECT_EQ(ArtOf("Lower"), "ice3");
    EXPECT_EQ(ArtOf("Upper"), "ice3");
}

TEST_F(BackgroundsTest, WithoutArtForTheLevelsTheTilesKeepTheirs) {
    auto* b = Background({});
    Frame();
    LevelUp(5);
    // One wrap more than a full change needs, so a late change would show too.
    for (int i = 0; i < 4; ++i) UntilWrap(b);
    EXPECT_EQ(ArtOf("Lower"), "start");
    EXPECT_EQ(ArtOf("Upper"), "start");
}

TEST_F(BackgroundsTest, ATexturedSurfaceScrollsWithTheWorldSpeed) {
    engine::SceneObject* o = engine.CreateObject("Heat");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = start;
    auto* scroll = o->AddComponent<SpriteScroll>();
    EXPECT_NEAR(scroll->Speed, 6 / 15.8f, 1e-6);
    for (int i = 0; i < 60; ++i) Frame();
    // Sixty frames are one second, so the offset equals the speed: 6 / 15.8 is about 0.38.
    EXPECT_NEAR(renderer->material().mainTextureOffset.y, 0.38f, 0.001f);
    GameManager::DIFFICULTY_SPEED(2);  // adds
    // The world speed went from 6 to 8, and the surface follows at once, with no frame run in
    // between.
    EXPECT_NEAR(scroll->Speed, 8 / 15.8f, 1e-6);
}

TEST_F(BackgroundsTest, ASpriteFillsTheViewOrOneHalfOfIt) {
    struct Case {
        ScaleToScreen type;
        int width, height;
        engine::Vec2 scale, position;
    };
    // The view is 5 x 10 world units; the art 2 x 1 (or 0 x 1).
    const Case cases[] = {
        {ScaleToScreen::FullScreen, 200, 100, {2.5f, 10}, {7, 7}},
        {ScaleToScreen::LeftSide, 200, 100, {1.25f, 10}, {-1.25f, 0}},
        {ScaleToScreen::RightSide, 200, 100, {1.25f, 10}, {1.25f, 0}},
        {ScaleToScreen::FullScreen, 0, 100, {5, 10}, {7, 7}},
    };
    // Full screen: 5 / 2 = 2.5 across and 10 / 1 = 10 up, with the position left alone. A half is
    // 2.5 wide, so the scale is 1.25 and the centre lies 1.25 to its side of the middle. Art of no
    // width is scaled as if it were one unit wide, giving 5 and no division by zero.
    for (const Case& c : cases) {
        engine::SceneObject* o = engine.CreateObject("Fill");
        o->transform().SetPosition({7, 7});
        // A scale other than 1 shows that the fill replaces the old scale and does not multiply
        // it.
        o->transform().SetLocalScale({3, 3});
        o->AddComponent<engine::SpriteRenderer>()->sprite = Art("fill", c.width, c.height);
        auto* fill = o->AddComponent<ScaleSpriteToFillOrthographicCamera>();
        fill->camToMatch = camera;
        fill->scaleType = c.type;
        fill->Awake();  // it acts when made; the test wires it first
        EXPECT_NEAR(o->transform().localScale().x, c.scale.x, 1e-4);
        EXPECT_NEAR(o->transform().localScale().y, c.scale.y, 1e-4);
        EXPECT_NEAR(o->transform().position().x, c.position.x, 1e-4);
        EXPECT_NEAR(o->transform().position().y, c.position.y, 1e-4);
    }
}

TEST_F(BackgroundsTest, WithoutAnOrthographicCameraTheSpriteIsLeftAsItIs) {
    // The first pass leaves camToMatch unset, the second gives it a camera that is not
    // orthographic. Neither may change the scale.
    for (bool haveCamera : {false, true}) {
        engine::SceneObject* o = engine.CreateObject("Fill");
        o->transform().SetLocalScale({3, 3});
        o->AddComponent<engine::SpriteRenderer>()->sprite = start;
        auto* fill = o->AddComponent<ScaleSpriteToFillOrthographicCamera>();
        if (haveCamera) {
            camera->orthographic = false;
            fill->camToMatch = camera;
        }
        fill->Awake();
        EXPECT_EQ(o->transform().localScale(), (engine::Vec2{3, 3}));
    }
}

}  // namespace
