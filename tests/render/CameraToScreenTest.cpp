/*
 * Checks that the matrix a camera gives to drawing and its own point mapping put the same world
 * points on the same pixels, for one moved camera at three rotations.
 */
#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"

using namespace engine;

// Backends draw world items with the same mapping the game uses for taps and bounds.
TEST(CameraToScreen, AgreesWithTheCameraForMovedAndTurnedViews) {
    Engine engine;
    engine.Service<Screen>().SetSize(540, 960);
    SceneObject* o = engine.CreateObject("camera");
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = 8;
    for (float rotation : {0.0f, 180.0f, 33.0f}) {
        o->transform().SetPosition({1.5f, -2});
        o->transform().SetRotation(rotation);
        // WorldToScreenPoint takes its size from Screen, so the size passed here has to match the
        // one set above.
        const Affine2 m = camera->WorldToScreenMatrix(540, 960);
        for (Vec2 world : {Vec2{0, 0}, Vec2{3, 4}, Vec2{-2.5f, 7}}) {
            const Vec2 expected = camera->WorldToScreenPoint(world), got = m.Apply(world);
            EXPECT_NEAR(got.x, expected.x, 0.01f) << rotation;
            EXPECT_NEAR(got.y, expected.y, 0.01f) << rotation;
        }
    }
}
