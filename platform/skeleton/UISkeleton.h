#pragma once
#include <memory>
#include <string>

#include "platform/skeleton/SkeletonControls.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A skeleton drawn in a canvas: its origin sits on the element's pivot, one skeleton unit is
// `scale` canvas units. It runs on real time by default, so it keeps moving while the game
// stands still (a frozen end of run, a pause); turn useRealTime off to follow game time.
// Decorative: taps go through it.
class UISkeleton : public Graphic, public SkeletonControls {
public:
    UISkeleton() { raycastTarget = false; }

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& skin = {});

    float scale = 1;
    bool flipX = false;
    bool useRealTime = true;

    void Update() override;
    void LateUpdate() override { player_.InvalidatePose(); }
    void Populate(UIDrawContext& context) override;
    // Hit by the skeleton's drawn bounds rather than its rectangle.
    bool HitTest(Vec2 canvasPoint, const Rect& rect) const override;

private:
    Affine2 SkeletonToCanvas(const Rect& rect) const;
};

}  // namespace engine
