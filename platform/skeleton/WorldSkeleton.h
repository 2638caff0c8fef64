#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/SkeletonControls.h"

namespace engine {

// A skeleton drawn in the world with the sprites. One skeleton unit is 1/pixelsPerUnit world
// units, placed by the object's transform. Animation runs on game time unless useRealTime.
class WorldSkeleton : public Renderer, public SkeletonControls {
public:
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& skin = {});

    bool flipX = false;
    Color color;
    bool useRealTime = false;

    void Update() override;
    void LateUpdate() override;
    void Submit(DrawList& list) override;
    // From the pose as of the last frame and the placement now, so a copy placed after it was
    // built is judged where it is.
    Rect WorldBounds() const override { return player_.Bounds(SkeletonToWorld()); }
    bool SeenBy(const Camera::View& view) const override {
        return player_.BoundsPass(SkeletonToWorld(), [&](const Rect& box) { return view.Sees(box); });
    }

    // Skeleton units -> world.
    Affine2 SkeletonToWorld() const;

private:
    void Refresh();
};

}  // namespace engine
