/*
 * Builds the pieces of the endless background and hands them to a BackgroundScrollSwitching
 * component, which moves them and changes their art during the run. Two tiles stacked one screen
 * apart start in place, while the mist and the decorations wait below the view. Sizes follow from
 * the camera: a screen is twice cameraSize high, and the tile art is scaled to fill that height.
 */
#include "content/gameplay/ScrollingBackgrounds.h"

#include <string>

#include "game/hazards/BackgroundScrollSwitching.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/object/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

namespace {

// The cave art is 20 world units high at its own size; a tile is one screen high.
constexpr float kArtHeight = 20;
// Decorations stay faint: well under what a hazard stands out by (tools/hazard_contrast.py
// measures them at this alpha).
constexpr float kDecorationAlpha = 0.35f;

engine::SpriteRenderer* Piece(engine::Engine& e, engine::AssetCatalogue& assets, const std::string& name,
                              const std::string& address, engine::Vec2 at, float scale, int layer,
                              engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = e.CreateObject(name, parent);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({scale, scale});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = assets.Load<engine::Sprite>(address);
    r->sortingLayer = layer;
    return r;
}

}  // namespace

void AddScrollingBackgrounds(engine::Engine& e, engine::AssetCatalogue& assets, float cameraSize, int sortingLayer,
                             float halfWidth) {
    const float screen = 2 * cameraSize;
    // A camera size of 5 gives a screen of 10 units and a scale of 10 / 20 = 0.5.
    const float tileScale = screen / kArtHeight;
    auto* scroll = e.CreateObject("Backgrounds")->AddComponent<BackgroundScrollSwitching>();
    // A hair of overlap so no line of the clear colour shows at the seam.
    engine::SpriteRenderer* lower =
        Piece(e, assets, "BackgroundLower", "backgrounds/bg1", {0, 0}, tileScale * 1.005f, sortingLayer);
    engine::SpriteRenderer* upper =
        Piece(e, assets, "BackgroundUpper", "backgrounds/bg1", {0, screen}, tileScale * 1.005f, sortingLayer);
    // Only the horizontal scale grows, so the overlap at the seam stays as it is. Art 10 units
    // wide covers about 5 at scale 0.5; a halfWidth of 3.75 needs 7.5, so x becomes about 0.75. A
    // tile without a sprite or width is skipped, which also avoids dividing by zero.
    for (engine::SpriteRenderer* tile : {lower, upper}) {
        const float artWidth = tile->sprite ? tile->sprite->size().x : 0;
        if (artWidth <= 0) continue;
        const float wide = 2 * halfWidth * 1.005f / artWidth;
        if (wide > tileScale * 1.005f) tile->transform()->SetLocalScale({wide, tileScale * 1.005f});
    }
    scroll->background_1 = lower->gameObject();
    scroll->background_2 = upper->gameObject();
    engine::SpriteRenderer* mist =
        Piece(e, assets, "BackgroundSeam", "backgrounds/transition", {0, -3 * screen}, tileScale, sortingLayer + 2);
    scroll->transition = mist->gameObject();
    // The tiles already show bg1, so the list starts at bg2 and comes round to bg1 fourth.
    for (const char* art : {"backgrounds/bg2", "backgrounds/bg3", "backgrounds/bg4", "backgrounds/bg1", "backgrounds/bg2",
                            "backgrounds/bg3"})
        scroll->bgs.push_back(assets.Load<engine::Sprite>(art));

    engine::SceneObject* decorations = e.CreateObject("Decorations");
    const char* pieces[] = {"backgrounds/deco_crystal", "backgrounds/deco_bubbles", "backgrounds/deco_snowflake",
                            "backgrounds/deco_bubbles", "backgrounds/deco_crystal", "backgrounds/deco_snowflake"};
    int n = 0;
    for (const char* art : pieces) {
        // The art repeats, so the counter keeps the names distinct. All six start at the same
        // point, three screens down.
        engine::SpriteRenderer* r = Piece(e, assets, "Decoration" + std::to_string(n++), art, {0, -3 * screen}, 0.8f,
                                          sortingLayer + 1, decorations);
        r->color = {1, 1, 1, kDecorationAlpha};
    }
    scroll->objectsParent = decorations;
}

}  // namespace content
