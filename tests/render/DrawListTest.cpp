#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/CountingRenderBackend.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

class Hud : public Overlay {
public:
    void SubmitOverlay(DrawList& list) override {
        DrawItem item;
        item.space = DrawItem::Space::Screen;
        item.order = -100;  // screen items still come after every world item
        item.color = {0, 0, 1, 1};
        list.Add(item);
    }
};

class Recording : public RenderBackend {
public:
    void Present(const DrawList& list, const Camera* cam) override {
        sizes.push_back(list.size());
        camera = cam;
        firstX.push_back(list.size() ? list.items()[0].corners[0].x : 0);
        shake.push_back(cam ? cam->WorldToScreenMatrix(100, 200).tx : 0);
    }
    std::vector<size_t> sizes;
    const Camera* camera = nullptr;
    std::vector<float> firstX;  // where the first quad's corner is, world units
    std::vector<float> shake;   // the backend's world-to-screen shift, pixels
};

class DrawLists : public ::testing::Test {
protected:
    SpriteRenderer* Quad(float red, int layer, int order) {
        SceneObject* o = engine.CreateObject("quad");
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = {red, 0, 0, 1};
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }
    Engine engine;
    RenderSystem& render = engine.Service<RenderSystem>();
    std::shared_ptr<Sprite> sprite = Sprite::Create(Texture::Create("t", 4, 4, {}), 4);
};

TEST_F(DrawLists, SortedByLayerThenOrderThenSubmissionWithOverlaysOnTop) {
    Hud hud;
    render.AddOverlay(&hud);
    Quad(0.1f, 1, 0);
    Quad(0.2f, 0, 5);
    Quad(0.3f, 0, -2);
    Quad(0.4f, 0, 5);  // same layer and order as 0.2: submitted later, drawn later
    Quad(0.5f, 0, 0)->SetEnabled(false);
    Quad(0.6f, 0, 0)->gameObject()->SetActive(false);

    const DrawList& list = render.BuildDrawList();
    std::vector<float> reds;
    for (const DrawItem& item : list.items()) reds.push_back(item.color.r);
    EXPECT_EQ(reds, (std::vector<float>{0.3f, 0.2f, 0.4f, 0.1f, 0}));
    EXPECT_EQ(list.items().back().space, DrawItem::Space::Screen);
    EXPECT_EQ(&render.lastDrawList(), &list);

    render.RemoveOverlay(&hud);
    EXPECT_EQ(render.BuildDrawList().size(), 4u);
}

TEST_F(DrawLists, DrawStepHandsTheListToTheBackendWithTheMainCamera) {
    Recording backend;
    render.SetBackend(&backend);
    Quad(1, 0, 0);
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(backend.sizes.empty()) << "drawing is off until the front end turns it on";

    Camera* cam = engine.CreateObject("cam")->AddComponent<Camera>();
    engine.SetDrawEnabled(true);
    engine.RunFrame(1.0 / 60);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(backend.sizes, (std::vector<size_t>{1, 1}));
    EXPECT_EQ(backend.camera, cam);

    CountingRenderBackend counter;
    render.SetBackend(&counter);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(counter.frames, 1);
    EXPECT_EQ(counter.lastItemCount, 1u);
}

// The drawing step leaves out what no camera sees; a list asked for by hand holds everything.
TEST_F(DrawLists, TheDrawStepLeavesOutWhatNoCameraSees) {
    Recording backend;
    render.SetBackend(&backend);
    engine.CreateObject("cam")->AddComponent<Camera>()->orthographicSize = 5;
    Quad(1, 0, 0);
    SpriteRenderer* far = Quad(0.5f, 0, 0);
    far->transform()->SetPosition({0, 40});
    engine.SetDrawEnabled(true);
    engine.RunFrame(1.0 / 60);
    far->transform()->SetPosition({0, 1});  // back in view: drawn from the next visibility step on
    engine.RunFrame(1.0 / 60);
    far->gameObject()->SetActive(false);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(backend.sizes, (std::vector<size_t>{1, 2, 1}));
    EXPECT_FALSE(far->isVisible()) << "out of play is unseen";
    far->gameObject()->SetActive(true);
    far->transform()->SetPosition({0, 40});
    EXPECT_EQ(render.BuildDrawList().size(), 2u);
}

}  // namespace

// A hit-stop holds only the picture: the list is built once, then handed over again while the
// game goes on; a shake through the camera still moves what the backend draws, and nothing else.
TEST_F(DrawLists, AHeldPictureIsTheSameListWhileTheGameAndTheShakeGoOn) {
    Recording backend;
    render.SetBackend(&backend);
    Camera* cam = engine.CreateObject("cam")->AddComponent<Camera>();
    cam->orthographicSize = 5;
    SpriteRenderer* moving = Quad(1, 0, 0);
    engine.SetDrawEnabled(true);
    auto step = [&](float x, Vec2 offset) {
        moving->transform()->SetPosition({x / 4, 0});
        cam->pictureOffset = offset;
        engine.RunFrame(0.05);
    };
    step(0, {});
    render.HoldPicture(0.12);
    render.HoldPicture(0.05);  // a shorter hold does not cut the running one
    EXPECT_TRUE(render.pictureHeld());
    step(1, {0.5f, 0});  // drawn at 0.10 s, and held from here to 0.17 s
    step(2, {});         // held, unshaken
    step(3, {});         // 0.20 s: drawn anew
    step(4, {});
    std::vector<float> xs;
    for (float x : backend.firstX) xs.push_back((x + 0.5f) * 4);  // the unit quad's left edge to its centre
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 1, 3, 4}));
    const float unit = 100 / (2 * 5 * cam->aspect());  // pixels per world unit across
    EXPECT_NEAR(backend.shake[1] - backend.shake[2], 0.5f * unit, 1e-3f) << "the held picture still shakes";
    EXPECT_FALSE(render.pictureHeld());
    EXPECT_NEAR(engine.clock().unscaledTime(), 0.25, 1e-9) << "no clock stood still";
    // What the game reads of the view does not shake.
    cam->pictureOffset = {3, 3};
    const Vec2 p = cam->WorldToScreenPoint({0, 0});
    cam->pictureOffset = {};
    EXPECT_EQ(p.x, cam->WorldToScreenPoint({0, 0}).x);
}
