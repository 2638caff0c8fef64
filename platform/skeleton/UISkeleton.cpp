/*
 * Draws a skeleton through the UI canvas. Update advances the animation by the engine clock;
 * drawing and hit testing share one skeleton-to-canvas mapping, so the tested bounds match the
 * drawn quads.
 */
#include "platform/skeleton/UISkeleton.h"

#include "platform/object/Engine.h"

namespace engine {

void UISkeleton::SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& skin) {
    player_.SetData(std::move(data), skin);
}

void UISkeleton::Update() {
    AdvanceBy(engine().clock(), useRealTime);
}

Affine2 UISkeleton::SkeletonToCanvas(const Rect& rect) const {
    Vec2 pivot = rect.center();
    if (RectTransform* rt = rectTransform()) pivot = {rect.x + rect.width * rt->pivot().x, rect.y + rect.height * rt->pivot().y};
    // The flip mirrors about the pivot. With scale 2 and the pivot at (100, 50), skeleton point
    // (10, 0) lands at (120, 50), or at (80, 50) when flipped.
    return {flipX ? -scale : scale, 0, 0, scale, pivot.x, pivot.y};
}

void UISkeleton::Populate(UIDrawContext& context) {
    Affine2 m = SkeletonToCanvas(context.rect());
    player_.ForEachQuad(m, [&](const Vec2* corners, const Vec2* uv, const Texture* texture, const Color& sc) {
        context.AddQuad(corners, uv, texture, {color.r * sc.r, color.g * sc.g, color.b * sc.b, color.a * sc.a});
    });
}

bool UISkeleton::HitTest(Vec2 canvasPoint, const Rect& rect) const {
    return player_.Bounds(SkeletonToCanvas(rect)).Contains(canvasPoint);
}

}  // namespace engine
