#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "../assets/TempFolder.h"
#include "platform/assets/ImageCodec.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

// A software renderer on an off-screen surface: the same drawing path as the window, no display.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 200, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl);
    }
    void TearDown() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Frame(const DrawList& list, const Affine2& world = {}, PlayArea area = {0, 0, 100, 200}) {
        renderer->BeginFrame(area, Color{0, 0, 0, 1});
        renderer->Draw(list, world);
        SDL_RenderPresent(sdl);
    }
    // Surface pixel, y down.
    Rgba At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static DrawItem Quad(Rect r, Color c, const Texture* tex = nullptr, DrawItem::Space space = DrawItem::Space::Screen) {
        DrawItem item;
        item.space = space;
        item.texture = tex;
        item.color = c;
        item.corners[0] = {r.x, r.y};
        item.corners[1] = {r.xMax(), r.y};
        item.corners[2] = {r.xMax(), r.yMax()};
        item.corners[3] = {r.x, r.yMax()};
        item.uv[0] = {0, 1};
        item.uv[1] = {1, 1};
        item.uv[2] = {1, 0};
        item.uv[3] = {0, 0};
        return item;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

#define EXPECT_RGB(px, R, G, B)            \
    do {                                   \
        Rgba p_ = (px);                    \
        EXPECT_NEAR(p_.r, R, 3);           \
        EXPECT_NEAR(p_.g, G, 3);           \
        EXPECT_NEAR(p_.b, B, 3);           \
    } while (0)

TEST_F(SdlRendererTest, ScreenItemsUseBottomLeftOriginAndLaterItemsDrawOnTop) {
    DrawList list;
    list.Add(Quad({0, 0, 50, 50}, {1, 0, 0, 1}));   // bottom-left red
    list.Add(Quad({25, 25, 50, 50}, {0, 0, 1, 1})); // blue over its top-right corner
    Frame(list);
    EXPECT_RGB(At(10, 190), 255, 0, 0);   // near the bottom of the surface
    EXPECT_RGB(At(40, 160), 0, 0, 255);   // the overlap shows the later quad
    EXPECT_RGB(At(10, 10), 0, 0, 0);      // the top stays clear
    EXPECT_EQ(renderer->lastBatchCount(), 1);  // both untextured: one batch
}

TEST_F(SdlRendererTest, TexturesAreTintedBlendedAndUploadedAgainWhenTheirVersionChanges) {
    // White in the left half, green in the right half.
    std::vector<uint8_t> px;
    for (int col = 0; col < 16; ++col) px.insert(px.end(), {uint8_t(col < 8 ? 255 : 0), 255, uint8_t(col < 8 ? 255 : 0), 255});
    auto tex = Texture::Create("halves", 16, 1, px);
    DrawList list;
    list.Add(Quad({0, 0, 100, 100}, {1, 1, 1, 1}, tex.get()));
    list.Add(Quad({0, 100, 100, 100}, {1, 0, 0, 0.5f}));  // half-transparent red over black
    Frame(list);
    EXPECT_RGB(At(10, 150), 255, 255, 255);  // left texel
    EXPECT_RGB(At(90, 150), 0, 255, 0);      // right texel
    EXPECT_NEAR(At(50, 50).r, 128, 4);
    EXPECT_EQ(renderer->lastBatchCount(), 2);

    for (size_t i = 0; i < tex->pixels.size(); i += 4) {
        tex->pixels[i] = 0;
        tex->pixels[i + 1] = 0;
        tex->pixels[i + 2] = 255;
    }
    ++tex->version;
    list.Clear();
    list.Add(Quad({0, 0, 100, 100}, {1, 1, 0, 1}, tex.get()));  // yellow tint: blue * yellow = black
    list.Add(Quad({0, 100, 100, 100}, {1, 1, 1, 1}, tex.get()));
    Frame(list);
    EXPECT_RGB(At(10, 150), 0, 0, 0);
    EXPECT_RGB(At(90, 50), 0, 0, 255);
    EXPECT_EQ(renderer->uploadedTextureCount(), 1);
}

TEST_F(SdlRendererTest, PicturesFromFilesKeepOnlyTheirGpuCopyAndComeBackFromTheirFile) {
    TempFolder dir;
    std::vector<uint8_t> png;
    auto green = Texture::Create("green", 4, 4, {});
    for (size_t i = 0; i < green->pixels.size(); i += 4) green->pixels[i + 1] = green->pixels[i + 3] = 255;
    ASSERT_TRUE(EncodePng(*green, png));
    dir.Write("green.png", png);
    std::string error;
    auto picture = LoadImageFile(dir / "green.png", error);
    ASSERT_NE(picture, nullptr) << error;
    auto made = Texture::Create("made", 1, 1, {0, 0, 255, 255});  // no file behind it
    DrawList list;
    list.Add(Quad({0, 0, 100, 100}, {1, 1, 1, 1}, picture.get()));
    list.Add(Quad({0, 100, 100, 100}, {1, 1, 1, 1}, made.get()));
    Frame(list);
    EXPECT_RGB(At(50, 150), 0, 255, 0);
    EXPECT_RGB(At(50, 50), 0, 0, 255);
    EXPECT_TRUE(picture->pixels.empty());  // the GPU copy is the only one
    EXPECT_EQ(made->pixels.size(), 4u);     // what has no file keeps its pixels
    Frame(list);                            // drawn again from the GPU copy
    EXPECT_RGB(At(50, 150), 0, 255, 0);

    // A renderer without the GPU copy (one released after a long while unused) reads the file.
    renderer = std::make_unique<SdlRenderer>(sdl);
    Frame(list);
    EXPECT_RGB(At(50, 150), 0, 255, 0);
    EXPECT_TRUE(picture->pixels.empty());

    // A file gone or changed under it: not drawn, said once, the rest still drawn.
    std::filesystem::remove(dir / "green.png");
    renderer = std::make_unique<SdlRenderer>(sdl);
    LogCapture log;
    Frame(list);
    Frame(list);
    EXPECT_RGB(At(50, 150), 0, 0, 0);
    EXPECT_RGB(At(50, 50), 0, 0, 255);
    EXPECT_EQ(log.Count("Cannot draw \"green\": " + dir / "green.png" + ": cannot open the file"), 1) << log.Text();
    ASSERT_TRUE(EncodePng(*Texture::Create("wide", 8, 4, std::vector<uint8_t>(128, 255)), png));
    dir.Write("green.png", png);
    renderer = std::make_unique<SdlRenderer>(sdl);
    Frame(list);
    EXPECT_RGB(At(50, 150), 0, 0, 0);
    EXPECT_EQ(log.Count("the file is now 8x4, the picture was 4x4"), 1) << log.Text();
}

TEST_F(SdlRendererTest, WorldItemsGoThroughTheCameraIncludingItsRotation) {
    // 10 pixels per world unit, world origin at the centre of the 100x200 area.
    const Affine2 upright = Affine2{10, 0, 0, 10, 50, 100};
    const Affine2 upsideDown = Affine2{-10, 0, 0, -10, 50, 100};  // the camera turned by 180 degrees
    DrawList list;
    list.Add(Quad({1, 2, 2, 2}, {0, 1, 0, 1}, nullptr, DrawItem::Space::World));  // up and right of centre
    Frame(list, upright);
    EXPECT_RGB(At(70, 70), 0, 255, 0);
    EXPECT_RGB(At(30, 130), 0, 0, 0);
    Frame(list, upsideDown);
    EXPECT_RGB(At(30, 130), 0, 255, 0);
    EXPECT_RGB(At(70, 70), 0, 0, 0);
}

TEST_F(SdlRendererTest, RepeatingTexturesWrapTheirOffsetUvs) {
    // Red in the top half of the texture, white in the bottom half. With v shifted by half the
    // texture, a repeating texture shows white in the quad's top half and red below it.
    std::vector<uint8_t> px;
    for (int row = 0; row < 16; ++row) {
        const uint8_t gb = row < 8 ? 0 : 255;
        px.insert(px.end(), {255, gb, gb, 255});
    }
    auto tex = Texture::Create("stripes", 1, 16, px);
    DrawList list;
    DrawItem q = Quad({0, 0, 100, 200}, {1, 1, 1, 1}, tex.get());
    for (Vec2& uv : q.uv) uv.y += 0.5f;  // v runs 0.5 (top) to 1.5 (bottom)
    list.Add(q);
    tex->repeat = true;
    Frame(list);
    EXPECT_RGB(At(50, 20), 255, 255, 255);
    EXPECT_RGB(At(50, 80), 255, 255, 255);
    EXPECT_RGB(At(50, 130), 255, 0, 0);  // wrapped around to the top rows
    EXPECT_RGB(At(50, 160), 255, 0, 0);
}

TEST_F(SdlRendererTest, DrawsOnlyInsideThePlayAreaAndReadsItBack) {
    PlayArea area{20, 0, 60, 200};
    DrawList list;
    list.Add(Quad({-50, 0, 500, 200}, {1, 1, 0, 1}));  // wider than everything
    Frame(list, {}, area);
    EXPECT_RGB(At(50, 100), 255, 255, 0);
    Rgba bar = At(5, 100);
    EXPECT_LT(bar.r, 20);  // the bars keep their colour

    renderer->BeginFrame(area, Color{0, 0, 0, 1});
    renderer->Draw(list, {});
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
}

TEST_F(SdlRendererTest, AnOpaqueBackdropOverAllThatIsShownBecomesTheClearAndIsNotDrawn) {
    struct Case {
        const char* what;
        PlayArea area;
        Color backdrop;
        int batches;  // the backdrop folded into the clear leaves only the picture's batch
    };
    auto white = Texture::Create("white", 1, 1, {255, 255, 255, 255});
    const Case cases[] = {
        {"the whole output", {0, 0, 100, 200}, {1, 0, 0, 1}, 1},
        {"between bars", {20, 0, 60, 200}, {1, 0, 0, 1}, 1},
        {"see-through is drawn", {0, 0, 100, 200}, {1, 0, 0, 0.5f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.Add(Quad({-10, -10, 500, 500}, c.backdrop));
        list.Add(Quad({0, 0, 10, 10}, {0, 0, 1, 1}, white.get()));
        renderer->SetPlayArea(c.area);
        renderer->Present(list, nullptr);
        SDL_RenderPresent(sdl);
        EXPECT_EQ(renderer->lastBatchCount(), c.batches);
        const int inside = c.area.x + c.area.width / 2;
        if (c.backdrop.a >= 1) {
            EXPECT_RGB(At(inside, 100), 255, 0, 0);
        } else {
            EXPECT_RGB(At(inside, 100), 128, 0, 0);  // over the camera's black
        }
        EXPECT_RGB(At(c.area.x + 5, 195), 0, 0, 255);  // the quad after it, bottom-left
        if (c.area.x > 0) {
            EXPECT_LT(At(5, 100).r, 20);  // the bars keep their colour
        }
    }
    // A backdrop that does not reach an edge is drawn as it is, over the background.
    DrawList list;
    list.Add(Quad({0, 0, 100, 150}, {0, 1, 0, 1}));
    renderer->SetPlayArea({0, 0, 100, 200});
    renderer->Present(list, nullptr);
    SDL_RenderPresent(sdl);
    EXPECT_EQ(renderer->lastBatchCount(), 1);
    EXPECT_RGB(At(50, 10), 0, 0, 0);
    EXPECT_RGB(At(50, 100), 0, 255, 0);
}

TEST_F(SdlRendererTest, PicturesOutOfViewWaitForTheirFirstDrawAndAClosedShownOnceSceneLetsItsPicturesGo) {
    auto red = Texture::Create("red", 1, 1, {255, 0, 0, 255});
    auto blue = Texture::Create("blue", 1, 1, {0, 0, 255, 255});
    // A quad wholly out of view is not drawn, so its picture is not uploaded yet.
    DrawList list;
    list.Add(Quad({0, 0, 100, 200}, {1, 1, 1, 1}, red.get()));
    list.Add(Quad({100, 0, 100, 200}, {1, 1, 1, 1}, blue.get()));  // a page waiting to the right
    Frame(list);
    EXPECT_EQ(renderer->uploadedTextureCount(), 1);
    list.Clear();
    list.Add(Quad({-1, 0, 100, 200}, {1, 1, 1, 1}, blue.get()));  // one pixel column still shows
    Frame(list);
    EXPECT_RGB(At(50, 100), 0, 0, 255);
    EXPECT_EQ(renderer->uploadedTextureCount(), 2);

    // Nor is a picture scaled to nothing (a closed page) uploaded.
    auto green = Texture::Create("green", 1, 1, {0, 255, 0, 255});
    list.Add(Quad({50, 50, 0, 0}, {1, 1, 1, 1}, green.get()));
    Frame(list);
    EXPECT_EQ(renderer->uploadedTextureCount(), 2);

    // The scene that drew red closes; the next one's first list names blue and green (drawn or
    // not): red goes before that list is drawn, and comes back whole if drawn again.
    renderer->ReleaseLeftBehind();
    Frame(list);
    EXPECT_EQ(renderer->uploadedTextureCount(), 1);
    Frame(list);
    EXPECT_EQ(renderer->uploadedTextureCount(), 1);
    list.Add(Quad({0, 0, 100, 100}, {1, 1, 1, 1}, red.get()));
    Frame(list);
    EXPECT_RGB(At(50, 150), 255, 0, 0);
    EXPECT_RGB(At(50, 20), 0, 0, 255);

    // A picture from a file that no quad shows for two seconds waits in its file (what comes
    // into view sooner keeps its pixels); shown, it is read back.
    TempFolder dir;
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(*green, png));
    dir.Write("green.png", png);
    std::string error;
    auto picture = LoadImageFile(dir / "green.png", error);
    ASSERT_NE(picture, nullptr) << error;
    list.Clear();
    list.Add(Quad({0, 0, 100, 200}, {1, 1, 1, 1}, blue.get()));
    list.Add(Quad({-100, 0, 100, 200}, {1, 1, 1, 1}, picture.get()));
    Frame(list);
    EXPECT_FALSE(picture->pixels.empty());
    for (int i = 0; i < 120; ++i) Frame(list);
    EXPECT_TRUE(picture->pixels.empty());
    list.Add(Quad({0, 0, 100, 100}, {1, 1, 1, 1}, picture.get()));
    Frame(list);
    EXPECT_RGB(At(50, 150), 0, 255, 0);
    EXPECT_RGB(At(50, 50), 0, 0, 255);
}

}  // namespace
