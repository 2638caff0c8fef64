/*
 * Exercises a skeleton drawn in the world: the quads and bounds it produces, the clock it animates
 * on, the skin an animation asset brings along, and when it counts as seen by a camera. Each test
 * builds its own engine, attaches the component, gives it data and steps frames by hand. Expected
 * positions come from the arm fixture's units divided by ten and added to the object's position.
 */
#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/object/Template.h"
#include "platform/render/Camera.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "tests/skeleton/SkeletonFixture.h"

using namespace engine;
using skeleton_test::ArmSkeleton;

namespace {

// The mean of two opposite corners is the centre of the quad even when it is rotated or mirrored.
Vec2 Centre(const DrawItem& item) { return (item.corners[0] + item.corners[2]) * 0.5f; }

// Counts the leave notices sent to its object, so a test can tell no notice from one or several.
struct LeaveCounter : Component {
    int left = 0;
    void OnBecameInvisible() override { ++left; }
};

// Copies the template at a point during its Update, as spawners do.
struct Spawner : Component {
    Template tmpl;
    Vec2 at;
    SceneObject* made = nullptr;
    void Update() override {
        // Instantiates once, on the first Update; until a frame has run, the pointer stays null.
        if (!made) made = engine().Instantiate(tmpl, at);
    }
};

TEST(WorldSkeleton, DrawsOneQuadPerSlotInWorldUnitsWithFlipColourAndOrder) {
    Engine engine;
    SceneObject* o = engine.CreateObject("penguin");
    o->transform().SetPosition({1, 2});
    auto* skel = o->AddComponent<WorldSkeleton>();
    skel->SetSkeletonData(ArmSkeleton());
    skel->color = {1, 1, 1, 0.5f};
    skel->sortingOrder = 7;
    // One frame is run before submitting so that the pose has been brought up to date; with no
    // animation set, it stays in the setup pose.
    engine.RunFrame(1.0 / 60);

    DrawList list;
    skel->Submit(list);
    ASSERT_EQ(list.size(), 3u);  // body, arm, eyes: back to front
    const DrawItem& arm = list.items()[1];
    EXPECT_EQ(arm.order, 7);
    EXPECT_EQ(arm.space, DrawItem::Space::World);
    EXPECT_FLOAT_EQ(arm.color.r, 1);
    // The slot colour "#ff000080" has alpha 0x80, which is 128 of 255, so the product is about
    // 0.251.
    EXPECT_NEAR(arm.color.a, 0.5f * 128 / 255, 1e-6);  // component colour times slot colour
    EXPECT_NEAR(Centre(arm).x, 1 + 1.25f, 1e-5);          // (10 + 2.5) skeleton units at 10 per unit
    // The eyes sit 10 skeleton units above the root, which is 1 world unit above the object's y of
    // 2.
    EXPECT_NEAR(Centre(list.items()[2]).y, 2 + 1.0f, 1e-5);
    Rect bounds = skel->WorldBounds();
    EXPECT_NEAR(bounds.x, 0, 1e-5);       // the body, 2 wide, centred on x 1
    // The arm's right edge is at 10 + 2.5 + 2.5 = 15 skeleton units, so 1.5 beyond the object's x
    // of 1.
    EXPECT_NEAR(bounds.xMax(), 2.5f, 1e-5);  // the arm's tip

    // The flip mirrors about the object's own x and takes effect at the next Submit, with no frame
    // in between.
    skel->flipX = true;
    list.Clear();
    skel->Submit(list);
    EXPECT_NEAR(Centre(list.items()[1]).x, 1 - 1.25f, 1e-5);
}

TEST(WorldSkeleton, AnimatesOnGameTimeUnlessToldToUseRealTime) {
    Engine engine;
    auto data = ArmSkeleton();
    auto* game = engine.CreateObject("game")->AddComponent<WorldSkeleton>();
    auto* real = engine.CreateObject("real")->AddComponent<WorldSkeleton>();
    real->useRealTime = true;
    // Both components share one set of data but keep their own pose and tracks, so one can move
    // while the other stands still.
    for (auto* s : {game, real}) s->SetSkeletonData(data);
    int gameDone = 0, realDone = 0;
    game->tracks().SetAnimation(0, "wave", true)->onComplete = [&](TrackEntry&) { ++gameDone; };
    real->tracks().SetAnimation(0, "wave", true)->onComplete = [&](TrackEntry&) { ++realDone; };

    engine.clock().SetTimeScale(0);
    // One second in four steps: a full loop on real time, nothing on the stopped game clock.
    for (int i = 0; i < 4; ++i) engine.RunFrame(0.25);
    EXPECT_EQ(gameDone, 0);
    EXPECT_EQ(realDone, 1);
    EXPECT_FLOAT_EQ(game->pose().bones()[1].rotation, 0);

    engine.clock().SetTimeScale(2);
    game->SetTimeScale(2);  // the skeleton's own factor multiplies the clock's
    // 0.25 seconds times 2 for the clock times 2 for the skeleton is one second, a full pass of
    // "wave".
    engine.RunFrame(0.25);
    EXPECT_EQ(gameDone, 1);
}

TEST(WorldSkeleton, AnimationAssetPutsOnItsSkin) {
    Engine engine;
    auto data = ArmSkeleton();
    auto* skel = engine.CreateObject("p")->AddComponent<WorldSkeleton>();
    skel->SetSkeletonData(data, "blue");
    // The asset carries a skin name beside the animation, and playing it overrides the "blue"
    // chosen when the data was set.
    AnimationAsset redWave{data, data->FindAnimation("wave"), "red"};
    ASSERT_NE(skel->SetAnimation(0, &redWave, false), nullptr);
    engine.RunFrame(0.25);
    EXPECT_EQ(skel->skinName(), "red");
    EXPECT_EQ(skel->pose().SlotPart(1)->imagePath, "claw");
    // A quarter of the way from 0 to 90 degrees is 22.5.
    EXPECT_NEAR(skel->pose().bones()[1].rotation, 22.5f, 1e-4);
}

TEST(WorldSkeleton, ACopyMadeAboveTheViewIsNotToldItLeftIt) {
    Engine engine;
    engine.CreateObject("camera")->AddComponent<Camera>();  // 5 units up and down from the origin
    auto data = ArmSkeleton();
    auto* spawner = engine.CreateObject("spawner")->AddComponent<Spawner>();
    // At y 20 the copy starts far above the view's top edge at 5.
    spawner->at = {0, 20};
    // The builder captures the data by value, so the template shares ownership of it however late
    // the copy is made.
    spawner->tmpl = {"penguin", [data](SceneObject& root) {
                         root.AddComponent<WorldSkeleton>()->SetSkeletonData(data);
                         root.AddComponent<LeaveCounter>();
                     }};
    // The first frame makes the copy part way through the frame; the later ones give its
    // visibility time to be judged from where it was placed.
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
    ASSERT_NE(spawner->made, nullptr);
    auto* counter = spawner->made->GetComponent<LeaveCounter>();
    EXPECT_EQ(counter->left, 0);
    EXPECT_FALSE(spawner->made->GetComponent<WorldSkeleton>()->isVisible());

    // Coming into the view and going out of it again is a leave.
    spawner->made->transform().SetPosition({0, 0});
    // The frame between the two moves is the one in which the object is in view. Without it the
    // object would go from one place outside to another, with nothing to leave.
    engine.RunFrame(1.0 / 60);
    spawner->made->transform().SetPosition({0, -20});
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(counter->left, 1);
}

// Visibility asks part by part and stops early; it must still agree with the whole bounds,
// a view in a gap between parts included.
TEST(WorldSkeleton, SeenByAgreesWithItsWorldBounds) {
    Engine engine;
    SceneObject* o = engine.CreateObject("penguin");
    o->transform().SetPosition({1, 2});
    o->transform().SetRotation(30);
    auto* skel = o->AddComponent<WorldSkeleton>();
    skel->SetSkeletonData(ArmSkeleton());
    Camera* cam = engine.CreateObject("cam")->AddComponent<Camera>();
    // The size is half the view's height, so the camera sees a square of 0.1 by 0.1, the same as
    // the step of the sweep below. That is small enough to fit between the parts.
    cam->orthographicSize = 0.05f;
    cam->SetAspect(1);
    engine.RunFrame(1.0 / 60);
    int seen = 0, unseen = 0;
    for (float x = -3; x <= 5; x += 0.1f)
        for (float y = -2; y <= 6; y += 0.1f) {
            cam->transform()->SetPosition({x, y});
            Camera::View view = cam->CurrentView();
            const bool expected = view.Sees(skel->WorldBounds());
            // The whole-bounds test is the reference answer. ASSERT stops at the first
            // disagreement, with its position, instead of reporting thousands of grid points.
            ASSERT_EQ(skel->SeenBy(view), expected) << x << ", " << y;
            (expected ? seen : unseen)++;
        }
    // Both answers must have come up; a sweep entirely inside or entirely outside would agree
    // without proving anything.
    EXPECT_GT(seen, 0);
    EXPECT_GT(unseen, 0);
}

}  // namespace
