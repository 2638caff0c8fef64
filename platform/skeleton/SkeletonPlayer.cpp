#include "platform/skeleton/SkeletonPlayer.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr Vec2 kUnitCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
// v runs down the stored image.
constexpr Vec2 kUnitUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
}  // namespace

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data, const std::string& skin) {
    tracks_.SetData(data);
    pose_.SetData(std::move(data));
    if (!skin.empty()) pose_.SetSkin(skin);
    UpdatePose();
}

const Animation* SkeletonPlayer::Prepare(const AnimationAsset* asset) {
    if (!asset) return nullptr;  // the tracks report the empty reference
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
    if (!pose_.data()) return;
    pose_.SetToSetupPose();
    tracks_.Apply(pose_);
    pose_.UpdateWorld();
}

void SkeletonPlayer::AppendQuads(DrawList& list, const Affine2& toTarget, const DrawItem& base) const {
    const SkeletonData* data = pose_.data().get();
    if (!data) return;
    const auto& slots = data->slots();
    for (size_t s = 0; s < slots.size(); ++s) {
        const SkinData::Part* part = pose_.SlotPart(static_cast<int>(s));
        if (!part || part->imageMissing) continue;
        Affine2 m = toTarget * pose_.boneMatrix(slots[s].bone) * part->placement;
        DrawItem item = base;
        item.texture = part->texture.get();
        for (int c = 0; c < 4; ++c) {
            item.corners[c] = m.Apply(kUnitCorners[c]);
            item.uv[c] = kUnitUv[c];
        }
        const Color& sc = slots[s].color;
        item.color = {base.color.r * sc.r, base.color.g * sc.g, base.color.b * sc.b, base.color.a * sc.a};
        list.Add(item);
    }
}

Rect SkeletonPlayer::Bounds(const Affine2& toTarget) const {
    const SkeletonData* data = pose_.data().get();
    if (!data) return {};
    float inf = std::numeric_limits<float>::infinity();
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    const auto& slots = data->slots();
    for (size_t s = 0; s < slots.size(); ++s) {
        const SkinData::Part* part = pose_.SlotPart(static_cast<int>(s));
        if (!part) continue;
        Affine2 m = toTarget * pose_.boneMatrix(slots[s].bone) * part->placement;
        for (Vec2 c : kUnitCorners) {
            Vec2 p = m.Apply(c);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    if (lo.x > hi.x) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
