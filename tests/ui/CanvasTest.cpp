#include <cmath>
#include <functional>

#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

class CanvasLayout : public UiFixture {};

TEST_F(CanvasLayout, AnchorsAndPivotsFollowTheScalerOnEveryScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
        bool expand = false;  // the whole reference screen fits: the smaller ratio
    };
    const Case cases[] = {
        {1080, 1920, 0, 1.0f},
        {720, 1560, 0, 720.0f / 1080},
        {720, 1560, 1, 1560.0f / 1920},
        {720, 1560, 0.5f, std::sqrt((720.0f / 1080) * (1560.0f / 1920))},
        {412, 915, 1, 412.0f / 1080, true},
        {768, 1024, 0, 1024.0f / 1920, true},
    };
    auto* corner = Element("corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100})->AddComponent<Image>();
    auto* strip = Element("strip", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 80})->AddComponent<Image>();
    auto* middle = Box("middle", {0, 0}, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        SetScreen(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        scaler->screenMatchMode = c.expand ? CanvasScaler::ScreenMatchMode::Expand : CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        const DrawList& drawn = Draw();
        ASSERT_EQ(drawn.size(), 3u);
        const float s = c.scale, W = c.w / s, H = c.h / s;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4);
        EXPECT_RECT_NEAR(canvasObject->GetComponent<RectTransform>()->CanvasRect(), 0, 0, W, H, 0.05);
        EXPECT_EQ(drawn.items()[0].space, DrawItem::Space::Screen);
        EXPECT_RECT_NEAR(Bounds(drawn.items()[0]), (W - 220) * s, (H - 130) * s, 200 * s, 100 * s, 0.05);
        EXPECT_RECT_NEAR(Bounds(drawn.items()[1]), 50 * s, 50 * s, (W - 100) * s, 80 * s, 0.05);
        EXPECT_RECT_NEAR(Bounds(drawn.items()[2]), c.w / 2.0f - 150 * s, c.h / 2.0f - 150 * s, 300 * s, 300 * s, 0.05);
        // The RectTransform's own answer agrees with what is drawn.
        EXPECT_RECT_NEAR(corner->rectTransform()->CanvasRect(), W - 220, H - 130, 200, 100, 0.05);
        // World positions of UI objects are screen pixels of their pivots.
        Vec2 p = corner->transform()->position();
        EXPECT_NEAR(p.x, c.w - 20 * s, 0.05);
        EXPECT_NEAR(p.y, c.h - 30 * s, 0.05);
        p = strip->transform()->position();
        EXPECT_NEAR(p.x, c.w / 2.0f, 0.05);
        EXPECT_NEAR(p.y, 50 * s, 0.05);
        (void)middle;
    }
}

TEST_F(CanvasLayout, LocalScaleShrinksAboutThePivotDownTheHierarchy) {
    auto* panel = Element("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    panel->AddComponent<Image>();
    auto* child = Element("child", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    child->AddComponent<Image>();
    panel->transform().SetLocalScale({0.5f, 0.5f});
    const DrawList& drawn = Draw();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_RECT_NEAR(Bounds(drawn.items()[0]), 100, 100, 100, 50, 1e-3);
    // The child sits at the middle of the shrunk panel, shrunk with it.
    EXPECT_RECT_NEAR(Bounds(drawn.items()[1]), 125, 112.5f, 50, 25, 1e-3);

    // A punch on the child alone grows it about its own centre.
    panel->transform().SetLocalScale({1, 1});
    child->transform().SetLocalScale({2, 2});
    EXPECT_RECT_NEAR(Bounds(Draw().items()[1]), 100, 100, 200, 100, 1e-3);

    // Scaled to nothing: drawn as nothing and not hit.
    child->transform().SetLocalScale({0, 0});
    EXPECT_EQ(ui().Raycast({200, 150}).graphic, panel->GetComponent<Image>());
}

TEST_F(CanvasLayout, TransformMovesAndAnchoredMovesStayInStep) {
    SetScreen(720, 1560);  // scale 2/3
    auto* a = Element("a", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 60}, {100, 100});
    auto* b = Element("b", nullptr, {0, 0}, {0, 0}, {0, 0}, {300, 600}, {100, 100});
    auto* ra = a->GetComponent<RectTransform>();
    auto* rb = b->GetComponent<RectTransform>();
    ui().UpdateLayout();
    EXPECT_NEAR(a->transform().position().x, 360 + 20, 1e-3);
    EXPECT_NEAR(a->transform().position().y, 780 + 40, 1e-3);

    // A world move (a position tween) becomes the anchored position.
    a->transform().SetPosition({100, 200});
    ui().UpdateLayout();
    EXPECT_NEAR(ra->anchoredPosition().x, (100 - 360) * 1.5f, 1e-2);
    EXPECT_NEAR(ra->anchoredPosition().y, (200 - 780) * 1.5f, 1e-2);

    // An anchored move becomes the Transform's position.
    ra->SetAnchoredPosition({0, 0});
    ui().UpdateLayout();
    EXPECT_NEAR(a->transform().position().x, 360, 1e-3);

    // Re-parenting that keeps the world position gives the anchored position in the new parent.
    a->transform().SetParent(&b->transform(), true);
    ui().UpdateLayout();
    EXPECT_NEAR(a->transform().position().x, 360, 1e-2);
    EXPECT_NEAR(a->transform().position().y, 780, 1e-2);
    // b's centre is at (350, 650) canvas units; a's is at (540, 1170).
    EXPECT_NEAR(ra->anchoredPosition().x, 540 - 350, 1e-2);
    EXPECT_NEAR(ra->anchoredPosition().y, 1170 - 650, 1e-2);
    (void)rb;

    // A new object placed by its Transform (a copy made at a screen point) keeps that place.
    SceneObject* copy = engine.CreateObject("copy", canvasObject);
    copy->AddComponent<RectTransform>()->SetSizeDelta({10, 10});
    copy->transform().SetPosition({60, 90});
    ui().UpdateLayout();
    EXPECT_NEAR(copy->transform().position().x, 60, 1e-3);
    EXPECT_NEAR(copy->GetComponent<RectTransform>()->CanvasRect().center().x, 90, 1e-2);
}

TEST_F(CanvasLayout, FillAmountCutsThePictureFromTheLeft) {
    auto texture = Texture::Create("bar", 200, 50, {});
    auto* image = Element("bar", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40})->AddComponent<Image>();
    image->sprite = Sprite::Create(texture, Rect{100, 0, 100, 50}, {0.5f, 0.5f}, 100);
    struct Case {
        float fill;
        float width;
    };
    for (Case c : {Case{0, 0}, Case{0.25f, 100}, Case{1, 400}, Case{1.5f, 400}, Case{-1, 0}}) {
        SCOPED_TRACE(c.fill);
        image->fillAmount = c.fill;
        const DrawList& drawn = Draw();
        if (c.width == 0) {
            EXPECT_EQ(drawn.size(), 0u);
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        const DrawItem& item = drawn.items()[0];
        EXPECT_RECT_NEAR(Bounds(item), 100, 100, c.width, 40, 1e-3);
        EXPECT_EQ(item.texture, texture.get());
        // The region's left half of the texture is not shown; the cut is in the picture.
        EXPECT_NEAR(item.uv[0].x, 0.5f, 1e-5);
        EXPECT_NEAR(item.uv[1].x, 0.5f + 0.5f * c.width / 400, 1e-5);
    }
    // Without a sprite it is a plain rectangle of its colour.
    image->sprite.reset();
    image->fillAmount = 0.5f;
    image->color = {1, 0, 0, 1};
    const DrawItem& plain = Draw().items()[0];
    EXPECT_EQ(plain.texture, nullptr);
    EXPECT_EQ(plain.color, (Color{1, 0, 0, 1}));
    EXPECT_RECT_NEAR(Bounds(plain), 100, 100, 200, 40, 1e-3);
}

TEST_F(CanvasLayout, PreserveAspectFitsThePictureInside) {
    auto* image = Element("logo", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400})->AddComponent<Image>();
    image->sprite = Sprite::Create(Texture::Create("logo", 200, 100, {}), 100);
    image->preserveAspect = true;
    EXPECT_RECT_NEAR(Bounds(Draw().items()[0]), 0, 100, 400, 200, 1e-3);
}

TEST_F(CanvasLayout, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    Box("under", {0, 0}, 100)->color = {1, 0, 0, 1};
    SceneObject* second = engine.CreateObject("Canvas2");
    second->AddComponent<RectTransform>();
    second->AddComponent<Canvas>()->sortingOrder = -1;
    auto* o = engine.CreateObject("behind", second);
    o->AddComponent<RectTransform>();
    o->AddComponent<Image>()->color = {0, 0, 1, 1};
    const DrawList& drawn = engine.Service<RenderSystem>().BuildDrawList();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.items()[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(drawn.items()[1].color, (Color{1, 0, 0, 1}));
}

}  // namespace

namespace {

TEST_F(CanvasLayout, ANestedCanvasIsDrawnOnceAsPartOfItsRoot) {
    auto* panel = Element("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    panel->AddComponent<Canvas>()->sortingOrder = 50;
    auto* inner = Box("inner", {0, 0}, 100, panel);
    const DrawList& drawn = engine.Service<RenderSystem>().BuildDrawList();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_RECT_NEAR(Bounds(drawn.items()[0]), 490, 910, 100, 100, 1e-3);
    EXPECT_EQ(ui().Raycast({540, 960}).graphic, inner);
}

struct StartProbe : engine::Component {
    engine::Vec2 atStart{-1, -1};
    void Start() override { atStart = transform()->position(); }
};

// The canvas is laid out once a frame, after LateUpdate; UI that appears after that (a scene
// loaded at the end of the frame) is still in place before its Start runs.
TEST_F(CanvasLayout, UIMadeAfterTheFramesLayoutIsPlacedBeforeItsStart) {
    SetScreen(1080, 1920);
    StartProbe* probe = nullptr;
    auto& scenes = engine.Service<engine::SceneManager>();
    scenes.Register(5, "late", [&](engine::Scene& scene) {
        engine::SceneObject* canvas = scene.engine().CreateObjectIn(scene, "LateCanvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* o = scene.engine().CreateObjectIn(scene, "late", canvas);
        o->AddComponent<engine::RectTransform>()->SetAnchoredPosition({100, 0});
        probe = o->AddComponent<StartProbe>();
    });
    scenes.LoadScene(5, engine::LoadSceneMode::Additive);
    engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(probe);
    engine.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(probe->atStart.x, 640);
    EXPECT_FLOAT_EQ(probe->atStart.y, 960);
}

// A canvas lays out only when something in it changed; every kind of change still reaches the
// drawn picture. Each step changes one thing, runs a frame, and checks the box drawn for it.
TEST_F(CanvasLayout, EveryKindOfChangeReachesTheDrawnBoxAndAStillCanvasDoesNoLayout) {
    SetScreen(1080, 1920);
    Image* box = Box("box", {0, 0}, 100);
    RectTransform* rect = box->rectTransform();
    SceneObject* other = Element("other", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    auto frame = [&] { engine.RunFrame(1.0 / 60); };
    auto drawn = [&] {
        const DrawList& d = engine.Service<RenderSystem>().BuildDrawList();
        return d.size() == 1 ? Bounds(d.items()[0]) : Rect{-1, -1, -1, -1};
    };
    frame();
    EXPECT_RECT_NEAR(drawn(), 490, 910, 100, 100, 1e-3);

    // Standing still: no pass at all, however many frames.
    const uint64_t still = canvas->layoutPasses();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(canvas->layoutPasses(), still);
    EXPECT_RECT_NEAR(drawn(), 490, 910, 100, 100, 1e-3);

    // A tween of the anchored position: the box follows it frame by frame.
    Tween::MoveAnchoredX(rect, 200, 0.5f);
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_GT(drawn().x, 500);
    EXPECT_LT(drawn().x, 680);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_RECT_NEAR(drawn(), 690, 910, 100, 100, 1e-3);
    EXPECT_GT(canvas->layoutPasses(), still + 15);

    // Only what moved is placed again, not its siblings.
    const uint64_t placed = canvas->nodesPlaced();
    rect->SetAnchoredPosition({200, 10});
    frame();
    EXPECT_EQ(canvas->nodesPlaced() - placed, 1u);
    EXPECT_RECT_NEAR(drawn(), 690, 920, 100, 100, 1e-3);
    rect->SetAnchoredPosition({200, 0});

    struct Step {
        const char* what;
        std::function<void()> change;
        Rect expected;
    };
    const Step steps[] = {
        {"size", [&] { rect->SetSizeDelta({200, 100}); }, {640, 910, 200, 100}},
        {"pivot", [&] { rect->SetPivot({0, 0.5f}); }, {740, 910, 200, 100}},
        {"anchors", [&] { rect->SetAnchors({0, 0.5f}, {0, 0.5f}); }, {200, 910, 200, 100}},
        {"transform scale", [&] { box->transform()->SetLocalScale({0.5f, 0.5f}); }, {200, 935, 100, 50}},
        {"transform move", [&] { box->transform()->SetPosition({500, 960}); }, {500, 935, 100, 50}},
        {"parent", [&] { box->transform()->SetParent(&other->transform(), false); }, {-40, -25, 100, 50}},
        {"back to the canvas", [&] { box->transform()->SetParent(&canvasObject->transform(), false); }, {500, 935, 100, 50}},
        {"screen size", [&] { SetScreen(540, 960); }, {250, 467.5f, 50, 25}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frame();
        EXPECT_RECT_NEAR(drawn(), step.expected.x, step.expected.y, step.expected.width, step.expected.height, 1e-2);
    }

    // A group's alpha and an object's activity.
    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    frame();
    group->SetAlpha(0.5f);
    frame();
    ASSERT_EQ(engine.Service<RenderSystem>().BuildDrawList().size(), 1u);
    EXPECT_NEAR(engine.Service<RenderSystem>().BuildDrawList().items()[0].color.a, 0.5f, 1e-6);
    box->gameObject()->SetActive(false);
    frame();
    EXPECT_EQ(engine.Service<RenderSystem>().BuildDrawList().size(), 0u);
    box->gameObject()->SetActive(true);
    frame();
    EXPECT_EQ(engine.Service<RenderSystem>().BuildDrawList().size(), 1u);
    engine.Destroy(box->gameObject());
    frame();
    EXPECT_EQ(engine.Service<RenderSystem>().BuildDrawList().size(), 0u);
}

// A canvas that is moved under another canvas and out again keeps laying out for the changes
// in it.
TEST_F(CanvasLayout, ACanvasNestedAndUnnestedStillFollowsItsElements) {
    SetScreen(1080, 1920);
    SceneObject* second = engine.CreateObject("second");
    second->AddComponent<RectTransform>();
    second->AddComponent<Canvas>();
    SceneObject* inner = engine.CreateObject("inner", second);
    auto* rect = inner->AddComponent<RectTransform>();
    rect->SetSizeDelta({100, 100});
    inner->AddComponent<Image>();
    auto frame = [&] { engine.RunFrame(1.0 / 60); };
    auto x = [&] {
        const DrawList& d = engine.Service<RenderSystem>().BuildDrawList();
        return d.size() == 1 ? d.items()[0].corners[0].x : -1.0f;
    };
    frame();
    EXPECT_NEAR(x(), 490, 1e-3);
    second->transform().SetParent(&canvasObject->transform());
    rect->SetAnchoredPosition({100, 0});
    frame();
    EXPECT_NEAR(x(), 590, 1e-3);
    rect->SetAnchoredPosition({200, 0});
    frame();
    EXPECT_NEAR(x(), 690, 1e-3);
    second->transform().SetParent(nullptr);
    frame();
    rect->SetAnchoredPosition({-100, 0});
    frame();
    EXPECT_NEAR(x(), 390, 1e-3);
}

}  // namespace
