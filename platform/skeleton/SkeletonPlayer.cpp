/*
 * Poses a skeleton from its animation tracks and turns its visible slots into quads or bounds. The
 * tracks write bone and slot values into the pose, which then computes its matrices. Drawing and
 * bounds read those matrices, rebuilding the pose first if it is marked stale.
 */
#include "platform/skeleton/SkeletonPlayer.h"

#include <algorithm>
#include <limits>

namespace engine {

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data, const std::string& skin) {
    tracks_.SetData(data);
    pose_.SetData(std::move(data));
    if (!skin.empty()) pose_.SetSkin(skin);
    UpdatePose();
}

const Animation* SkeletonPlayer::Prepare(const AnimationAsset* asset) {
    if (!asset) return nullptr;  // the tracks report the empty reference
    // The skin changes during this call, even when AddAnimation passes a delay; slot images follow
    // at the next pose rebuild.
    if (!asset->skin.empty() && asset->skin != pose_.skinName()) pose_.SetSkin(asset->skin);
    return asset->animation;
}

TrackEntry* SkeletonPlayer::SetAnimation(int track, const AnimationAsset* asset, bool loop) {
    return tracks_.SetAnimation(track, Prepare(asset), loop);
}

TrackEntry* SkeletonPlayer::AddAnimation(int track, const AnimationAsset* asset, bool loop, float delay) {
    return tracks_.AddAnimation(track, Prepare(asset), loop, delay);
}

void SkeletonPlayer::UpdatePose() {
    poseStale_ = false;
    if (!pose_.data()) return;
    // Starting from setup clears what earlier tracks left; matrices come last because they derive
    // from the final bone values.
    pose_.SetToSetupPose();
    tracks_.Apply(pose_);
    pose_.UpdateWorld();
}

void SkeletonPlayer::AppendQuads(DrawList& list, const Affine2& toTarget, const DrawItem& base) const {
    ForEachQuad(toTarget, [&](const Vec2* corners, const Vec2* uv, const Texture* texture, const Color& sc) {
        DrawItem item = base;
        item.texture = texture;
        for (int c = 0; c < 4; ++c) {
            item.corners[c] = corners[c];
            item.uv[c] = uv[c];
        }
        item.color = {base.color.r * sc.r, base.color.g * sc.g, base.color.b * sc.b, base.color.a * sc.a};
        list.Add(item);
    });
}

Rect SkeletonPlayer::Bounds(const Affine2& toTarget) const {
    Rect box;
    // A test that never passes makes the walk cover every visible quad, so box receives their
    // union.
    AnyBoxOrBounds(toTarget, [](const Rect&) { return false; }, box);
    return box;
}

}  // namespace engine
