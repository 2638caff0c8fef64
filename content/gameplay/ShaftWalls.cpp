#include "content/gameplay/ShaftWalls.h"

#include <algorithm>
#include <utility>

#include "content/gameplay/GameplayValues.h"
#include "content/kit/SceneKit.h"
#include "platform/object/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace content::gameplay {

namespace {

constexpr float kShaftHeight = 10.5f;
// The side walls peek out a little on the strips' inner side and run a hair past the edge.
constexpr float kSideWallWidth = 0.5f;
constexpr float kSideWallPastEdge = 0.1f;
// The door art is 3 units wide; its panels hang on the far side of each door's origin.
constexpr float kDoorArtWidth = 3;

ShaftWalls::Piece Span(float fromX, float toX) {
    return {{(fromX + toX) / 2, 0}, {toX - fromX, kShaftHeight}};
}

}  // namespace

ShaftWalls ShaftWalls::For(float halfWidth, float cameraSize) {
    const float h = std::max(halfWidth, 0.0f);
    ShaftWalls w;
    w.iceLayer = Span(-h, -h + kIceStripWidth);
    w.heatLayer = Span(h - kIceStripWidth, h);
    w.iceWall = Span(-h - kSideWallPastEdge, -h - kSideWallPastEdge + kSideWallWidth);
    w.lavaWall = Span(h + kSideWallPastEdge - kSideWallWidth, h + kSideWallPastEdge);
    const float widest = std::max(h, cameraSize * kWidestAspect);
    w.iceOuter = Span(-widest - kSideWallPastEdge, -h);
    w.lavaOuter = Span(h, widest + kSideWallPastEdge);
    // Closed, the doors meet at the centre and reach the view's edges (the outer walls cover
    // what a wider window shows beyond them).
    w.doorScale = std::max(1.0f, (h + kSideWallPastEdge) / kDoorArtWidth);
    return w;
}

ShaftWallRenderers AddShaftWalls(SceneKit& kit, float halfWidth) {
    const ShaftWalls w = ShaftWalls::For(halfWidth, kCameraSize);
    kit.Strip("walls/ice_wall", w.iceWall.centre, w.iceWall.size, kWallSort);
    kit.Strip("walls/lava_wall", w.lavaWall.centre, w.lavaWall.size, kWallSort);
    for (const auto& [art, piece] : {std::pair{"walls/ice_wall", w.iceOuter}, std::pair{"walls/lava_wall", w.lavaOuter}}) {
        engine::SpriteRenderer* r = kit.Sprite(art, piece.centre, 1, kDoorSort + 1);
        r->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        r->size = piece.size;
    }
    ShaftWallRenderers out;
    out.ice = kit.Strip("walls/ice_layer", w.iceLayer.centre, w.iceLayer.size, kWallSort + 1);
    out.heat = kit.Strip("walls/heat_layer", w.heatLayer.centre, w.heatLayer.size, kWallSort + 1);
    out.doorScale = w.doorScale;
    return out;
}

}  // namespace content::gameplay
