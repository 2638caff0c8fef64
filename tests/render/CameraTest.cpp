#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class Cameras : public ::testing::Test {
protected:
    Camera* MakeCamera(const std::string& name, Vec2 position = {}, float rotation = 0) {
        SceneObject* o = engine.CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
        return o->AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(Cameras, WorldToScreenAndBackThroughATurnedCamera) {
    engine.Service<Screen>().SetSize(1080, 1920);
    Camera* cam = MakeCamera("cam", {1, 2});
    cam->orthographicSize = 8;  // view 9 x 16 world units
    struct Case {
        float rotation;
        Vec2 world, screen;
    };
    const Case cases[] = {
        {0, {1, 2}, {540, 960}},
        {0, {1 - 4.5f, 2 - 8}, {0, 0}},
        {0, {1 + 4.5f, 2 + 8}, {1080, 1920}},
        // Upside down: the world's top is at the screen's bottom, its right at the screen's left.
        {180, {1, 2 + 8}, {540, 0}},
        {180, {1 + 4.5f, 2}, {0, 960}},
        // A quarter turn counter-clockwise: the world's right is the screen's bottom.
        {90, {1 + 8, 2}, {540, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + ", world (" + std::to_string(c.world.x) + ", " +
                     std::to_string(c.world.y) + ")");
        cam->transform()->SetRotation(c.rotation);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    cam->transform()->SetRotation(180);
    ExpectNear(cam->ViewportToWorldPoint({0, 0}), {1 + 4.5f, 2 + 8});
    ExpectNear(cam->WorldToViewportPoint({1 + 4.5f, 2 + 8}), {0, 0});
}

TEST_F(Cameras, AspectFollowsTheScreenUnlessSet) {
    Camera* cam = MakeCamera("cam");
    cam->orthographicSize = 5;
    engine.Service<Screen>().SetSize(500, 1000);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    EXPECT_EQ(cam->ViewBounds(), (Rect{-2.5f, -5, 5, 10}));
    engine.Service<Screen>().SetSize(1000, 1000);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    cam->SetAspect(0.25f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.25f);
    EXPECT_EQ(cam->ViewBounds(), (Rect{-1.25f, -5, 2.5f, 10}));
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1);

    // A turned camera's bounds hold the whole turned view.
    cam->transform()->SetRotation(90);
    Rect b = cam->ViewBounds();
    EXPECT_NEAR(b.width, 10, 1e-4);
    EXPECT_NEAR(b.height, 10, 1e-4);
}

TEST_F(Cameras, MainIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* tagged = MakeCamera("tagged");
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->gameObject()->SetActive(true);
    engine.Destroy(tagged->gameObject());
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Camera::main(), nullptr);
}

// --- visibility -----------------------------------------------------------------------------

class Watcher : public Component {
public:
    void OnBecameInvisible() override {
        ++invisible;
        if (deactivate) gameObject()->SetActive(false);
    }
    int invisible = 0;
    bool deactivate = false;
};

class Visibility : public Cameras {
protected:
    void SetUp() override {
        engine.Service<Screen>().SetSize(500, 1000);
        cam = MakeCamera("cam");
        cam->orthographicSize = 5;  // view x -2.5..2.5, y -5..5
        texture = Texture::Create("white", 100, 100, {});
    }
    SceneObject* Thing(Vec2 position) {
        SceneObject* o = engine.CreateObject("thing");
        o->transform().SetPosition(position);
        o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, 100);  // 1 x 1
        o->AddComponent<Watcher>();
        return o;
    }
    void Frame() { engine.RunFrame(1.0 / 60); }
    Camera* cam = nullptr;
    std::shared_ptr<Texture> texture;
};

TEST_F(Visibility, LeavingTheViewIsToldOnceAndOnlyAfterBeingSeen) {
    SceneObject* falling = Thing({0, 4});
    SceneObject* above = Thing({0, 7});  // spawned out of view: never seen, never told
    Frame();
    EXPECT_TRUE(falling->GetComponent<SpriteRenderer>()->isVisible());
    EXPECT_FALSE(above->GetComponent<SpriteRenderer>()->isVisible());
    falling->transform().SetPosition({0, -5.4f});  // still touching the bottom edge
    Frame();
    EXPECT_EQ(falling->GetComponent<Watcher>()->invisible, 0);
    falling->transform().SetPosition({0, -5.6f});
    Frame();
    Frame();
    EXPECT_EQ(falling->GetComponent<Watcher>()->invisible, 1);
    EXPECT_EQ(above->GetComponent<Watcher>()->invisible, 0);

    // Back in view and out again: told again.
    falling->transform().SetPosition({0, 0});
    Frame();
    falling->transform().SetPosition({3.1f, 0});
    Frame();
    EXPECT_EQ(falling->GetComponent<Watcher>()->invisible, 2);
}

TEST_F(Visibility, TakenOutOfPlayWhileSeenStartsUnseenWhenBack) {
    // A pooled object switched off in view, then reused above the view, must not be told.
    SceneObject* pooled = Thing({0, 0});
    Frame();
    pooled->SetActive(false);
    Frame();
    pooled->transform().SetPosition({0, 8});
    pooled->SetActive(true);
    Frame();
    EXPECT_EQ(pooled->GetComponent<Watcher>()->invisible, 0);

    // A handler that makes its object inactive is fine, and a disabled renderer is out of play.
    pooled->GetComponent<Watcher>()->deactivate = true;
    pooled->transform().SetPosition({0, 0});
    Frame();
    pooled->GetComponent<SpriteRenderer>()->SetEnabled(false);
    pooled->transform().SetPosition({0, -8});
    Frame();
    EXPECT_EQ(pooled->GetComponent<Watcher>()->invisible, 0);
    pooled->GetComponent<SpriteRenderer>()->SetEnabled(true);
    pooled->transform().SetPosition({0, 0});
    Frame();
    pooled->transform().SetPosition({0, -8});
    Frame();
    EXPECT_EQ(pooled->GetComponent<Watcher>()->invisible, 1);
    EXPECT_FALSE(pooled->activeSelf());
}

TEST_F(Visibility, SeenByAnyCameraCountsAndTurnedViewsAreExact) {
    SceneObject* o = Thing({0, 0});
    Camera* other = MakeCamera("other", {20, 0});
    other->orthographicSize = 5;
    Frame();
    o->transform().SetPosition({20, 0});  // left the first view, inside the second
    Frame();
    EXPECT_EQ(o->GetComponent<Watcher>()->invisible, 0);
    other->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(o->GetComponent<Watcher>()->invisible, 1);

    // Turned 45 degrees, the view leaves the corners of its bounding box empty.
    cam->transform()->SetRotation(45);
    o->transform().SetPosition({0, 0});
    Frame();
    o->transform().SetPosition({4.5f, 4.5f});
    EXPECT_TRUE(cam->ViewBounds().Overlaps(o->GetComponent<SpriteRenderer>()->WorldBounds()));
    Frame();
    EXPECT_EQ(o->GetComponent<Watcher>()->invisible, 2);
}

// Undrawn frames (the headless runner's) look only at renderers with someone to tell; the
// telling must not change with it.
class HeardThroughABase : public Watcher {};
class Deaf : public Component {};

TEST_F(Visibility, UndrawnFramesStillTellEveryListenerAndSkipTheRest) {
    struct Case {
        const char* listener;
        void (*add)(SceneObject&);
    };
    const Case cases[] = {
        {"a watcher", [](SceneObject& o) { o.AddComponent<Watcher>(); }},
        {"a class whose base overrides the hook", [](SceneObject& o) { o.AddComponent<HeardThroughABase>(); }},
    };
    for (const Case& k : cases) {
        for (bool addedLate : {false, true}) {
            SCOPED_TRACE(std::string(k.listener) + (addedLate ? ", added after the renderer was seen" : ""));
            SceneObject* o = engine.CreateObject("thing");
            o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, 100);
            if (!addedLate) k.add(*o);
            Frame();
            if (addedLate) {
                // Seen from now on: it is looked at once something listens.
                k.add(*o);
                Frame();
            }
            o->transform().SetPosition({0, -8});
            Frame();
            ASSERT_NE(o->GetComponent<Watcher>(), nullptr);
            EXPECT_EQ(o->GetComponent<Watcher>()->invisible, 1);
            engine.Destroy(o);
            Frame();
        }
    }

    // Nothing listens: not looked at until a frame is drawn, then looked at as before.
    SceneObject* quiet = engine.CreateObject("quiet");
    auto* sprite = quiet->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(texture, 100);
    quiet->AddComponent<Deaf>();
    EXPECT_FALSE(quiet->hearsInvisible());
    Frame();
    EXPECT_FALSE(sprite->isVisible());
    engine.SetDrawEnabled(true);
    Frame();
    EXPECT_TRUE(sprite->isVisible());
}

}  // namespace
