/*
 * Runs the gameplay scene at several play-area sizes and compares the world rectangles of its
 * sprites with the view's left and right edges. Each test sets the screen size before the scene
 * loads, so the run starts at that shape, and then measures through the main camera and the
 * sprites found by object name. One test follows the doors, background and walls from the closed
 * start to a window resized during the run. The other puts pooled objects on the left resting line
 * and watches that their art stays within the view.
 */
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/ObjectPooling.h"
#include "game/hazards/ObstaclesSpawner.h"
#include "game/core/ScreenBounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

struct Shape {
    const char* name;
    int width, height;  // the play area the run starts at
    int laterWidth = 0, laterHeight = 0;  // the window then made this size (0: unchanged)
};

// Tall phones to a desktop's play area.
const Shape kShapes[] = {
    {"9:21 phone", 412, 915},  {"9:19.5 phone", 390, 844}, {"9:16 window", 540, 960},
    {"9:16 phone", 720, 1280}, {"3:4 desktop", 720, 960},
};
// The same, and windows made wider during a run.
const Shape kShapesAndResizes[] = {
    {"9:21 phone", 412, 915},  {"9:19.5 phone", 390, 844}, {"9:16 window", 540, 960},
    {"9:16 phone", 720, 1280}, {"3:4 desktop", 720, 960},  {"9:16 widened to 3:4", 540, 960, 768, 1024},
    {"9:21 widened to 3:4", 412, 915, 720, 960},
};

class ShapesFixture : public GameplayScene, public ::testing::WithParamInterface<Shape> {
protected:
    // The view's half width in world units: an orthographic size of 5 with an aspect of 0.75 gives
    // 3.75. It is read from the camera at each call, so a value kept from before a resize does not
    // describe the view after it.
    float HalfWidth() {
        engine::Camera* camera = engine::Camera::main();
        return camera ? camera->orthographicSize * camera->aspect() : 0;
    }
    std::vector<engine::Rect> Bounds(const std::string& name) {
        std::vector<engine::SpriteRenderer*> all;
        engine.FindObjectsOfType(all);
        std::vector<engine::Rect> out;
        for (engine::SpriteRenderer* r : all)
            if (r->gameObject()->name() == name) out.push_back(r->WorldBounds());
        return out;
    }
    // Some piece of the named art covers the view's edge column on that side (-1 left, +1 right).
    bool CoversEdge(const std::vector<std::string>& names, int side) {
        // The edge column is 0.05 wide and lies inside the view: with a half width of 3.75 the
        // left one runs from -3.75 to -3.70. One piece must span it alone from y -5 to 5; two
        // stacked pieces do not count.
        const float edge = side * HalfWidth(), inside = edge - side * 0.05f;
        for (const std::string& n : names)
            for (const engine::Rect& b : Bounds(n))
                if (b.x <= std::min(edge, inside) + 1e-4f && b.xMax() >= std::max(edge, inside) - 1e-4f &&
                    b.y <= -5 && b.yMax() >= 5)
                    return true;
        return false;
    }
};

// The two suites differ only in their value lists, so the resizes run for the walls alone.
class ScreenShapes : public ShapesFixture {};
class ScreenShapesAndResizes : public ShapesFixture {};

TEST_P(ScreenShapesAndResizes, TheWallsReachBothEdgesAndThePenguinRestsOnTheIce) {
    const Shape s = GetParam();
    engine.Service<engine::Screen>().SetSize(s.width, s.height);
    engine::PlayerPrefs::SetInt("FirstGame", 1);
    engine.Service<engine::SceneManager>().LoadSceneNow(5);

    // Closed (before the first frame opens them), the doors cover the whole view.
    const float half = HalfWidth();
    // With a half width of 0 the door checks below would only ask for art at the centre.
    ASSERT_GT(half, 0);
    bool iceDoor = false, lavaDoor = false;
    // The ice door must reach from the left edge to the centre or past it, the lava door from
    // there to the right edge; together they leave no gap.
    for (const engine::Rect& b : Bounds("doors/ice_door")) iceDoor = iceDoor || (b.x <= -half && b.xMax() >= 0);
    for (const engine::Rect& b : Bounds("doors/lava_door")) lavaDoor = lavaDoor || (b.x <= 0 && b.xMax() >= half);
    EXPECT_TRUE(iceDoor && lavaDoor) << s.name << ": the closed doors leave a gap";

    // The background fills the view from side to side: the edge strips' art lets it show through.
    for (const char* tile : {"BackgroundLower", "BackgroundUpper"})
        for (const engine::Rect& b : Bounds(tile)) {
            EXPECT_LE(b.x, -half) << s.name << ": " << tile;
            EXPECT_GE(b.xMax(), half) << s.name << ": " << tile;
        }

    // The edge strips lie on the edges, so the resting lines computed from the camera are on them.
    const std::vector<engine::Rect> ice = Bounds("walls/ice_layer"), heat = Bounds("walls/heat_layer");
    ASSERT_EQ(ice.size(), 1u);
    ASSERT_EQ(heat.size(), 1u);
    EXPECT_NEAR(ice[0].x, -half, 1e-4f) << s.name;
    EXPECT_NEAR(heat[0].xMax(), half, 1e-4f) << s.name;
    // This is the left resting line, which is why it is compared with the ice strip and not with
    // the heat strip.
    const float line = ScreenBounds::GetScreenMaxEdgePoint();
    EXPECT_GT(line, ice[0].x) << s.name;
    EXPECT_LT(line, ice[0].xMax()) << s.name;

    while (!Resting() && engine.clock().frameCount() < 300) Frame();
    // The wait stops at engine frame 300, so a penguin that never settles fails here instead of
    // hanging the test.
    ASSERT_TRUE(Resting()) << s.name;
    const float restX = Player()->transform().position().x;
    EXPECT_GT(restX, ice[0].x) << s.name << ": the penguin rests outside the ice";
    EXPECT_LT(restX, ice[0].xMax()) << s.name;

    if (s.laterWidth > 0) engine.Service<engine::Screen>().SetSize(s.laterWidth, s.laterHeight);
    // One frame lets the scene answer the new size before the edges are measured. CoversEdge then
    // asks the camera again, so 540 by 960 widened to 768 by 1024 is judged at the wider view.
    Frame();
    const std::vector<std::string> left{"walls/ice_layer", "walls/ice_wall"}, right{"walls/heat_layer", "walls/lava_wall"};
    EXPECT_TRUE(CoversEdge(left, -1)) << s.name << ": the view's left edge shows no wall";
    EXPECT_TRUE(CoversEdge(right, +1)) << s.name << ": the view's right edge shows no wall";
}

TEST_P(ScreenShapes, WhatComesDownTheLeftLineIsDrawnWhole) {
    const Shape s = GetParam();
    engine.Service<engine::Screen>().SetSize(s.width, s.height);
    StartRun();
    ASSERT_TRUE(Resting());
    if (auto* spawner = engine.FindObjectOfType<ObstaclesSpawner>()) spawner->gameObject()->SetActive(false);
    const float half = HalfWidth(), line = ScreenBounds::GetScreenMaxEdgePoint();
    for (const char* tag : {"Penguin", "FrozenFish"}) {
        engine::SceneObject* o = ObjectPooling::Instance->spawnObject(tag, {line, 0}, 0);
        ASSERT_NE(o, nullptr) << tag;
        for (int i = 0; i < 20; ++i) {
            Frame();
            std::vector<engine::Renderer*> drawn;
            // The drawn parts may sit in children and move while the object itself stays on the
            // line, so each renderer is checked in each of the 20 frames.
            o->GetComponentsInChildren(drawn);
            for (engine::Renderer* r : drawn) {
                const engine::Rect b = r->WorldBounds();
                EXPECT_GE(b.x, -half - 1e-3f) << s.name << ": a " << tag << " is cut by the left edge";
                EXPECT_LE(b.xMax(), half + 1e-3f) << s.name << ": a " << tag << " is cut by the right edge";
            }
        }
        EXPECT_FLOAT_EQ(o->transform().position().x, line) << tag << " itself stays where it was placed";
        o->SetActive(false);
    }
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    std::string n;
    // Test names may hold only letters, digits and underscores, so "9:19.5 phone" becomes
    // "9_19_5_phone". The cast is needed because isalnum is undefined for negative char values.
    for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesAndResizes, ::testing::ValuesIn(kShapesAndResizes), ShapeName);

}  // namespace
