/*
 * Runs a skeleton inside a canvas and checks its clock and the quads it submits. Frames are
 * stepped by hand with game time stopped, first on real time and then on game time, and only after
 * that is the canvas drawn.
 */
#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/ui/Canvas.h"
#include "tests/skeleton/SkeletonFixture.h"

using namespace engine;
using skeleton_test::ArmSkeleton;

namespace {

TEST(UISkeleton, DrawsOnItsPivotInCanvasUnitsAndKeepsMovingWhileTimeStandsStill) {
    Engine engine;
    engine.OpenScene(0, "ui", false);
    SceneObject* canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<CanvasScaler>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    SceneObject* o = engine.CreateObject("mini", canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({100, -200});
    auto* skel = o->AddComponent<UISkeleton>();
    skel->SetSkeletonData(ArmSkeleton());
    skel->scale = 2;
    int loops = 0;
    // One pass of "wave" lasts a second, so four frames of 0.25 complete exactly one loop.
    skel->SetAnimation(0, "wave", true)->onComplete = [&](TrackEntry&) { ++loops; };

    engine.clock().SetTimeScale(0);
    for (int i = 0; i < 4; ++i) engine.RunFrame(0.25);
    EXPECT_EQ(loops, 1);
    // On game time the stopped clock advances the animation by nothing, so the count stays at one.
    skel->useRealTime = false;
    for (int i = 0; i < 4; ++i) engine.RunFrame(0.25);
    EXPECT_EQ(loops, 1);

    DrawList list;
    canvas->SubmitOverlay(list);
    ASSERT_EQ(list.size(), 3u);
    const DrawItem& body = list.items()[0];
    EXPECT_EQ(body.space, DrawItem::Space::Screen);
    Vec2 centre = (body.corners[0] + body.corners[2]) * 0.5f;
    // The expected centre is the canvas middle (540, 960) plus the anchored position. The body is
    // centred on the root bone, so its centre falls on the pivot itself.
    EXPECT_NEAR(centre.x, 540 + 100, 1e-3);
    EXPECT_NEAR(centre.y, 960 - 200, 1e-3);
    EXPECT_NEAR(body.corners[1].x - body.corners[0].x, 40, 1e-3);  // 20 units at scale 2
}

}  // namespace
