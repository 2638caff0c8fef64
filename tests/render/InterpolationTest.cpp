// Drawing between steps: the render service keeps the last two steps' lists and blends each quad
// with itself one step earlier; what jumped or is new is drawn where it is; a picture that is the
// one on screen already is not handed over again.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

class Keeping : public RenderBackend {
public:
    void Present(const DrawList& list, const Camera* camera) override {
        // A copy, so the tests can read the quads after Present has returned.
        items = list.items();
        view = camera ? camera->WorldToScreenMatrix(100, 200) : Affine2{};
        ++presents;
    }
    std::vector<DrawItem> items;
    Affine2 view;
    int presents = 0;
};

// The mean of the corners stays put when a quad turns or grows about its middle, so place can be
// checked apart from turn and size.
Vec2 Centre(const DrawItem& i) {
    return {(i.corners[0].x + i.corners[1].x + i.corners[2].x + i.corners[3].x) / 4,
            (i.corners[0].y + i.corners[1].y + i.corners[2].y + i.corners[3].y) / 4};
}
// For an unturned quad this side points along positive x, so its angle is the quad's turn and its
// length the quad's width.
Vec2 Edge(const DrawItem& i) { return {i.corners[1].x - i.corners[0].x, i.corners[1].y - i.corners[0].y}; }

// The members are public because the case table's lambdas reach them through a BetweenSteps
// reference, which protected access from a derived test class would not allow.
class BetweenSteps : public ::testing::Test {
public:
    void SetUp() override {
        camera = engine.CreateObject("cam")->AddComponent<Camera>();
        camera->orthographicSize = 5;  // a view 10 units high: a jump is more than 1.25 in a step
        InterpolationSettings between;
        between.enabled = true;
        render.SetInterpolation(between);
        render.SetBackend(&backend);
        engine.SetDrawEnabled(true);
    }
    SpriteRenderer* Quad(Vec2 at) {
        auto* r = engine.CreateObject("quad")->AddComponent<SpriteRenderer>();
        r->sprite = sprite;  // one unit square
        r->transform()->SetPosition(at);
        return r;
    }
    void Step() { engine.RunFrame(1.0 / 60); }
    // Forces the handover, so the items are from this call even when the picture is unchanged. The
    // reference points into the backend's copy, which the next Present overwrites: read it before
    // drawing again.
    const DrawItem& Drawn(float alpha) {
        EXPECT_TRUE(render.PresentBetweenSteps(alpha, true));
        return backend.items.at(0);
    }

    Engine engine;
    // Has to stay below engine, since members are initialised in the order they are declared.
    RenderSystem& render = engine.Service<RenderSystem>();
    Keeping backend;
    Camera* camera = nullptr;
    std::shared_ptr<Sprite> sprite = Sprite::Create(Texture::Create("t", 4, 4, {}), 4);
};

TEST_F(BetweenSteps, AQuadIsDrawnBetweenItsTwoStepsInPlaceTurnAndSize) {
    SpriteRenderer* q = Quad({0, 0});
    Step();
    q->transform()->SetPosition({1, 0.5f});
    q->transform()->SetRotation(40);
    q->transform()->SetLocalScale({2, 2});
    Step();
    for (float a : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(a);
        const DrawItem& item = Drawn(a);
        EXPECT_NEAR(Centre(item).x, a, 1e-4f);
        EXPECT_NEAR(Centre(item).y, 0.5f * a, 1e-4f);
        const Vec2 edge = Edge(item);
        // At 0.25 the turn is 10 degrees and the side 1.25. Mixing the corners in straight lines
        // would fail both checks: half way it gives about 26.9 degrees and 1.42 instead of 20 and
        // 1.5.
        EXPECT_NEAR(std::atan2(edge.y, edge.x) * Mathf::Rad2Deg, 40 * a, 1e-3f) << "turned part of the way";
        EXPECT_NEAR(std::hypot(edge.x, edge.y), 1 + a, 1e-4f) << "a turning quad keeps its size on the way";
    }
    // The two steps' quads merge into one rather than being drawn side by side.
    EXPECT_EQ(render.blendedDrawList().size(), 1u);
}

// What jumped is drawn where it is now, whatever alpha says; a small move is blended.
TEST_F(BetweenSteps, NewOrJumpedQuadsAreDrawnWhereTheyAre) {
    struct Case {
        const char* what;
        void (*change)(SpriteRenderer*, BetweenSteps&);
        bool blended;
    };
    const Case cases[] = {
        {"moved a unit", [](SpriteRenderer* q, BetweenSteps&) { q->transform()->SetPosition({1, 0}); }, true},
        {"moved three units in one step", [](SpriteRenderer* q, BetweenSteps&) { q->transform()->SetPosition({3, 0}); }, false},
        {"flipped round", [](SpriteRenderer* q, BetweenSteps&) {
             // Half a unit is well under the jump limit, so it is the half turn alone that rules
             // out blending.
             q->transform()->SetPosition({0.5f, 0});
             q->transform()->SetRotation(180);
         }, false},
        {"taken out of play and put back elsewhere", [](SpriteRenderer* q, BetweenSteps& t) {
             q->gameObject()->SetActive(false);
             t.Step();  // a step without it
             // Also a small move: only the step in which the quad was missing keeps it from being
             // blended with its old place.
             q->transform()->SetPosition({0.5f, 0});
             q->gameObject()->SetActive(true);
         }, false},
        {"new this step", [](SpriteRenderer* q, BetweenSteps& t) {
             // One quad leaves as another arrives, so both steps hold a single item at index 0.
             // Pairing by index would draw the new quad at 0.25 instead of 0.5.
             q->gameObject()->SetActive(false);
             t.Quad({0.5f, 0});
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* q = Quad({0, 0});
        Step();
        c.change(q, *this);
        Step();
        // The newest step's list, unblended, gives the place to compare with.
        const Vec2 now = Centre(render.lastDrawList().items().at(0));
        const Vec2 drawn = Centre(Drawn(0.5f));
        if (c.blended) {
            // The quad started at the origin, so half way is half of where it is now.
            EXPECT_NEAR(drawn.x, now.x / 2, 1e-4f);
        } else {
            EXPECT_EQ(drawn.x, now.x);
            EXPECT_EQ(drawn.y, now.y);
        }
        // Removes every quad of this case, also the second one the last case makes, because the
        // checks look only at item 0 and a leftover could stand there. The step afterwards lets
        // the removal take effect before the next case.
        std::vector<SpriteRenderer*> all;
        engine.FindObjectsOfType(all, true);
        for (SpriteRenderer* r : all) engine.Destroy(r->gameObject());
        Step();
    }
}

TEST_F(BetweenSteps, TheCameraIsBlendedUnlessItJumped) {
    Quad({0, 0});
    Step();
    camera->transform()->SetPosition({1, 0});
    Step();
    Drawn(0.5f);
    // Where the backend puts the quad through the camera it is given: half way to the camera's
    // new place, the quad seems half a unit to the left.
    const float unit = 100 / (2 * 5 * camera->aspect());
    // 50 is the middle of the backend's 100 pixel width.
    EXPECT_NEAR(backend.view.Apply(Centre(backend.items[0])).x, 50 - 0.5f * unit, 1e-3f);
    camera->transform()->SetPosition({2.5f, 0});  // a cut
    Step();
    Drawn(0.5f);
    // The cut from 1 to 2.5 is 1.5 units, over the limit of 1.25, so the full 2.5 applies at once.
    // A blend would have put the camera at 1.75.
    EXPECT_NEAR(backend.view.Apply(Centre(backend.items[0])).x, 50 - 2.5f * unit, 1e-3f);
}

TEST_F(BetweenSteps, AStillPictureIsNotHandedOverAgain) {
    SpriteRenderer* q = Quad({0, 0});
    Step();
    EXPECT_TRUE(render.PresentBetweenSteps(0.3f));
    Step();
    Step();
    EXPECT_FALSE(render.PresentBetweenSteps(0.3f)) << "nothing moved";
    EXPECT_FALSE(render.PresentBetweenSteps(0.9f)) << "nor does alpha move what stands still";
    EXPECT_TRUE(render.PresentBetweenSteps(0.9f, true)) << "unless the window lost its picture";

    struct Change {
        const char* what;
        void (*apply)(SpriteRenderer*, Engine&, Camera*);
    };
    // The last three changes leave the quad's own corners and colour alone, so comparing draw
    // items would not be enough to notice them.
    const Change changes[] = {
        {"a colour", [](SpriteRenderer* r, Engine&, Camera*) { r->color = {1, 0, 0, 1}; }},
        {"a place", [](SpriteRenderer* r, Engine&, Camera*) { r->transform()->SetPosition({0.2f, 0}); }},
        {"the camera's shake", [](SpriteRenderer*, Engine&, Camera* c) { c->pictureOffset = {0.1f, 0}; }},
        {"the background", [](SpriteRenderer*, Engine&, Camera* c) { c->backgroundColor = {0, 0, 0, 1}; }},
        {"the screen's size", [](SpriteRenderer*, Engine& e, Camera*) { e.Service<Screen>().SetSize(720, 1280); }},
    };
    // The changes are not undone, so each case starts from the settled picture of the one before.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(q, engine, camera);
        Step();
        EXPECT_TRUE(render.PresentBetweenSteps(0.5f));
        Step();  // the same again at both ends
        // The result is left open because it depends on the change. The moved quad was drawn at
        // 0.1 and now settles at 0.2, which is one more new picture; only the call after this one
        // must find nothing to do.
        render.PresentBetweenSteps(0.5f);
        EXPECT_FALSE(render.PresentBetweenSteps(0.5f));
    }
    const int before = backend.presents;
    render.SetBackend(nullptr);
    // Forcing does not help without a backend: the call reports that nothing was handed over, and
    // the detached backend's count stays as it was.
    EXPECT_FALSE(render.PresentBetweenSteps(0.5f, true));
    EXPECT_EQ(backend.presents, before);
}

}  // namespace
