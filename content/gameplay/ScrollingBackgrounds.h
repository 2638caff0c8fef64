#pragma once

namespace engine {
class AssetCatalogue;
class Engine;
}  // namespace engine

namespace content {

// The shaft's scrolling backgrounds: two stacked tiles and a column of decorations that scroll
// down without end, with a new art for every difficulty level from 2 on (the four cave arts in
// turn) and a band of mist over the seam where the art changes. Drawn on sortingLayer and just
// above it. The tiles are widened where the view (halfWidth either side of the centre) is wider
// than the art, so none of the clear colour shows through the walls' edge strips.
void AddScrollingBackgrounds(engine::Engine& e, engine::AssetCatalogue& assets, float cameraSize, int sortingLayer,
                             float halfWidth = 0);

}  // namespace content
