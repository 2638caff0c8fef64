/*
 * Checks how a SpriteRenderer turns a sprite, its object's transform and a material into world
 * bounds and a textured quad. Sprites are cut from a 256 x 128 atlas or a small texture, hung on a
 * new object, and then read back through WorldBounds() or the DrawItem that Submit() adds to a
 * DrawList. The list keeps its items until Clear(), so a test clears it before submitting again
 * and reading item 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Compares with a tolerance because scaling, rotation and division by pixels per unit leave small
// float errors.
void ExpectRect(const Rect& r, const Rect& expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-4);
    EXPECT_NEAR(r.y, expected.y, 1e-4);
    EXPECT_NEAR(r.width, expected.width, 1e-4);
    EXPECT_NEAR(r.height, expected.height, 1e-4);
}

class Sprites : public ::testing::Test {
protected:
    SpriteRenderer* Renderer(std::shared_ptr<Sprite> sprite, Vec2 position = {}) {
        SceneObject* o = engine.CreateObject("r");
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }
    Engine engine;
    // Only the size enters the expected values: it is the divisor of the texture coordinates.
    std::shared_ptr<Texture> atlas = Texture::Create("atlas", 256, 128, {});
};

TEST_F(Sprites, BoundsComeFromRegionPivotAndPixelsPerUnit) {
    struct Case {
        const char* what;
        Rect region;
        Vec2 pivot;
        float ppu;
        Rect local;
    };
    // The local rectangle is measured from the pivot in world units. For the feet pivot, 50 x 100
    // pixels at 50 per unit make 1 x 2 units, and the pivot (0.5, 0) puts the left edge at -0.5
    // and the bottom at 0. The region's place in the atlas, (10, 20), plays no part.
    const Case cases[] = {
        {"centre pivot", {0, 0, 200, 100}, {0.5f, 0.5f}, 100, {-1, -0.5f, 2, 1}},
        {"bottom-left pivot", {0, 0, 200, 100}, {0, 0}, 100, {0, 0, 2, 1}},
        {"top-right pivot", {0, 0, 200, 100}, {1, 1}, 100, {-2, -1, 2, 1}},
        {"feet pivot, 50 px per unit", {10, 20, 50, 100}, {0.5f, 0}, 50, {-0.5f, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sprite = Sprite::Create(atlas, c.region, c.pivot, c.ppu);
        ExpectRect(sprite->localBounds(), c.local);
        SpriteRenderer* r = Renderer(sprite, {3, 4});
        ExpectRect(r->WorldBounds(), {c.local.x + 3, c.local.y + 4, c.local.width, c.local.height});
    }

    // The object's scale and rotation carry the bounds with them.
    SpriteRenderer* r = Renderer(Sprite::Create(atlas, {0, 0, 200, 100}, {0, 0}, 100), {1, 1});
    r->transform()->SetLocalScale({2, 3});
    ExpectRect(r->WorldBounds(), {1, 1, 4, 3});
    r->transform()->SetRotation(90);
    // The 4 x 3 rectangle turns anticlockwise about its pivot at (1, 1): its height now reaches 3
    // units to the left, to x = -2, and its width 4 units up.
    ExpectRect(r->WorldBounds(), {-2, 1, 3, 4});

    LogCapture capture;
    // A value of 0 cannot be divided by, so Create falls back to 100 and logs it once; the capture
    // has to exist before the call.
    EXPECT_FLOAT_EQ(Sprite::Create(atlas, 0)->pixelsPerUnit, 100);
    EXPECT_EQ(capture.Count("pixels per unit"), 1);
}

TEST_F(Sprites, QuadCarriesWorldCornersRegionAndFlip) {
    // Region x 64..128, y 32..96 of a 256 x 128 atlas, pivot at the left edge's middle.
    SpriteRenderer* r = Renderer(Sprite::Create(atlas, {64, 32, 64, 64}, {0, 0.5f}, 64), {10, 0});
    r->color = {1, 0.5f, 0.5f, 0.25f};
    r->sortingOrder = 7;
    DrawList list;
    r->Submit(list);
    ASSERT_EQ(list.size(), 1u);
    const DrawItem& q = list.items()[0];
    EXPECT_EQ(q.texture, atlas.get());
    // 64 pixels at 64 per unit make a quad one unit wide and high. Corner 0 is the bottom left and
    // corner 2 the top right.
    EXPECT_EQ(q.corners[0], (Vec2{10, -0.5f}));
    EXPECT_EQ(q.corners[2], (Vec2{11, 0.5f}));
    // The left edge is 64 / 256 = 0.25 and the bottom row 96 / 128 = 0.75; the opposite corner
    // gives 128 / 256 and 32 / 128.
    EXPECT_EQ(q.uv[0], (Vec2{0.25f, 0.75f}));  // bottom-left of the region, rows run down
    EXPECT_EQ(q.uv[2], (Vec2{0.5f, 0.25f}));
    EXPECT_EQ(q.color, (Color{1, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(q.order, 7);

    // Mirrored about the pivot: the quad now lies left of the object, the picture reversed.
    r->flipX = true;
    ExpectRect(r->WorldBounds(), {9, -0.5f, 1, 1});
    list.Clear();
    r->Submit(list);
    const DrawItem& f = list.items()[0];
    EXPECT_EQ(f.corners[0], (Vec2{9, -0.5f}));
    // The corners keep their order from the bottom left, and the u values swap instead: the left
    // side now reads the region's right edge, 0.5.
    EXPECT_EQ(f.uv[0], (Vec2{0.5f, 0.75f}));
    EXPECT_EQ(f.uv[1], (Vec2{0.25f, 0.75f}));

    // Nothing to draw without a sprite.
    r->sprite = nullptr;
    list.Clear();
    r->Submit(list);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(Sprites, MaterialIsSharedUntilOneRendererAsksForItsOwn) {
    auto sprite = Sprite::Create(Texture::Create("bg", 100, 100, {}), 100);
    auto shared = Material::Create("scroll");
    SpriteRenderer* a = Renderer(sprite);
    SpriteRenderer* b = Renderer(sprite);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    shared->mainTextureOffset = {0, 0.25f};
    EXPECT_EQ(a->activeMaterial(), shared.get());
    a->material().mainTextureOffset.y += 0.5f;  // a copy of a's own: now 0.75
    EXPECT_FLOAT_EQ(shared->mainTextureOffset.y, 0.25f);
    EXPECT_FLOAT_EQ(a->material().mainTextureOffset.y, 0.75f);
    EXPECT_EQ(&a->material(), &a->material()) << "the copy is made once";
    EXPECT_EQ(b->activeMaterial(), shared.get());

    // An offset growing in y moves the picture down: rows further down the image come up.
    DrawList list;
    a->Submit(list);
    b->Submit(list);
    // The sprite covers its whole texture, so the bottom left starts at v = 1 and the offset is
    // taken from that: 0.25 for a with its copy, 0.75 for b with the shared one.
    EXPECT_NEAR(list.items()[0].uv[0].y, 1 - 0.75f, 1e-6);
    EXPECT_NEAR(list.items()[1].uv[0].y, 1 - 0.25f, 1e-6);

    // Setting a shared material again drops the copy; the material's texture and colour apply.
    auto frost = Material::Create("frost");
    auto frostTexture = Texture::Create("frost", 8, 8, {});
    frost->mainTexture = frostTexture;
    frost->color = {0.5f, 1, 1, 0.5f};
    a->SetSharedMaterial(frost);
    list.Clear();
    a->Submit(list);
    EXPECT_EQ(list.items()[0].texture, frostTexture.get());
    EXPECT_EQ(list.items()[0].color, (Color{0.5f, 1, 1, 0.5f}));
    // The offset of the dropped copy is gone with it, so v is back at 1.
    EXPECT_EQ(list.items()[0].uv[0].y, 1);
}

TEST_F(Sprites, DrawSizeStretchesOrTiles) {
    SpriteRenderer* r = Renderer(Sprite::Create(atlas, {0, 0, 128, 128}, {0.5f, 0.5f}, 128));
    r->drawMode = SpriteRenderer::DrawMode::Tiled;
    r->size = {3, 2};
    ExpectRect(r->WorldBounds(), {-1.5f, -1, 3, 2});
    DrawList list;
    r->Submit(list);
    // The region spans 0.5 in u and 1 in v, so three tiles reach 3 * 0.5 = 1.5, and two tiles up
    // from v = 1 reach 1 - 2 = -1.
    EXPECT_EQ(list.items()[0].uv[2], (Vec2{1.5f, -1}));  // three half-width regions across, two up
    r->drawMode = SpriteRenderer::DrawMode::Sliced;
    list.Clear();
    r->Submit(list);
    // Sliced at the same size shows the region once, stretched, so the coordinates stay within it.
    EXPECT_EQ(list.items()[0].uv[2], (Vec2{0.5f, 0}));
}

}  // namespace
