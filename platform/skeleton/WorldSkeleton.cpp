/*
 * Draws a skeleton as part of the world. Update advances the tracks, LateUpdate only marks the
 * pose stale, and Submit makes the quads, which rebuilds the pose if it is still due.
 */
#include "platform/skeleton/WorldSkeleton.h"

#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"

namespace engine {

void WorldSkeleton::SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& skin) {
    player_.SetData(std::move(data), skin);
    if (gameObject()) Refresh();
}

void WorldSkeleton::Update() {
    AdvanceBy(engine().clock(), useRealTime);
}

// Posed after every Update, routine and tween, so an animation set this frame shows this frame.
void WorldSkeleton::LateUpdate() { player_.InvalidatePose(); }

void WorldSkeleton::Refresh() { player_.UpdatePose(); }

Affine2 WorldSkeleton::SkeletonToWorld() const {
    float unit = player_.data() ? 1.0f / player_.data()->pixelsPerUnit() : 1.0f;
    // Applied before the object's own matrix, so its scale and rotation act on world units: at 256
    // pixels per unit, skeleton x 128 becomes 0.5, or -0.5 flipped.
    Affine2 local{flipX ? -unit : unit, 0, 0, unit, 0, 0};
    return transform()->WorldMatrix() * local;
}

void WorldSkeleton::Submit(DrawList& list) {
    DrawItem base;
    base.space = DrawItem::Space::World;
    base.color = color;
    base.sortingLayer = sortingLayer;
    base.order = sortingOrder;
    player_.AppendQuads(list, SkeletonToWorld(), base);
}

}  // namespace engine
