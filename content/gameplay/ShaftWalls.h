#pragma once
#include "platform/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace content {

class SceneKit;

namespace gameplay {

// The widest play area a window or page shows (3:4); beyond it are bars.
inline constexpr float kWidestAspect = 3.0f / 4.0f;

// Where the shaft's side art goes for a view halfWidth units either side of the centre. The edge
// strips' outer sides lie on the view's edges, so the resting lines worked out from the camera
// fall on them at every shape. The side walls reach from under the strips' inner parts out past
// the widest view, so a window made wider during a run still shows wall (not the open doors or
// the clear colour) beside the strips, which stay where the run's geometry put them.
struct ShaftWalls {
    struct Piece {
        engine::Vec2 centre, size;
    };
    Piece iceLayer, heatLayer;  // the edge strips: ice left, heat right
    Piece iceWall, lavaWall;    // the side walls under the strips
    // The side walls' art stretched from the view's edges out past the widest view. Outside the
    // view the shaft was built for, and drawn over the open doors, whose panels wait there.
    Piece iceOuter, lavaOuter;
    // The doors' horizontal scale, so that closed they cover the view.
    float doorScale = 1;

    static ShaftWalls For(float halfWidth, float cameraSize);
};

// Lays the shaft's side art out for the main camera's view as the scene is built; returns the
// edge strips (ice, heat) and the doors' scale.
struct ShaftWallRenderers {
    engine::SpriteRenderer* ice = nullptr;
    engine::SpriteRenderer* heat = nullptr;
    float doorScale = 1;
};
ShaftWallRenderers AddShaftWalls(SceneKit& kit, float halfWidth);

}  // namespace gameplay
}  // namespace content
