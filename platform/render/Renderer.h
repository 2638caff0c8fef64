#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace engine {

// Base of everything drawn in the world (sprites, particles, skeletons). Each frame the render
// service asks every active, enabled renderer for its quads and its world bounds.
class Renderer : public Component {
public:
    // Appends this renderer's quads (world space) to the list.
    virtual void Submit(DrawList& list) = 0;
    // World-space bounds, for visibility against the camera.
    virtual Rect WorldBounds() const = 0;
    // Whether the world bounds touch the view; a renderer made of many parts may answer sooner.
    virtual bool SeenBy(const Camera::View& view) const { return view.Sees(WorldBounds()); }

    int sortingLayer = 0;
    int sortingOrder = 0;
    bool isVisible() const { return visible_; }

private:
    friend class RenderSystem;
    bool visible_ = false;
    bool everVisible_ = false;
};

}  // namespace engine
