#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/AnimationAsset.h"
#include "platform/skeleton/AnimationTracks.h"
#include "platform/skeleton/SkeletonPose.h"

namespace engine {

// What the world and the UI skeleton components share: the data, its pose, the tracks that
// animate it, and the quads it draws.
class SkeletonPlayer {
public:
    // Changes the skeleton; tracks are cleared. The skin is picked by name when given (an
    // unknown one is reported), else kept by name if the new data has it, else the first.
    void SetData(std::shared_ptr<const SkeletonData> data, const std::string& skin = {});
    const std::shared_ptr<const SkeletonData>& data() const { return pose_.data(); }

    bool SetSkin(const std::string& name) { return pose_.SetSkin(name); }
    const std::string& skinName() const { return pose_.skinName(); }

    AnimationTracks& tracks() { return tracks_; }
    const AnimationTracks& tracks() const { return tracks_; }
    SkeletonPose& pose() { return pose_; }
    const SkeletonPose& pose() const { return pose_; }

    // Plays a catalogue animation; its skin, if it names one, is put on first.
    TrackEntry* SetAnimation(int track, const AnimationAsset* asset, bool loop);
    TrackEntry* AddAnimation(int track, const AnimationAsset* asset, bool loop, float delay);

    // Advances the tracks (their completion handlers run inside).
    void Advance(float delta) { tracks_.Update(delta); }
    // Rebuilds the pose from the setup pose and the tracks.
    void UpdatePose();

    // Calls fn(corners[4], uv[4], texture, slotColour) for each visible slot, back to front.
    // toTarget maps skeleton units into the caller's space.
    template <class Fn>
    void ForEachQuad(const Affine2& toTarget, Fn&& fn) const {
        const SkeletonData* data = pose_.data().get();
        if (!data) return;
        const auto& slots = data->slots();
        for (size_t s = 0; s < slots.size(); ++s) {
            const SkinData::Part* part = pose_.SlotPart(static_cast<int>(s));
            if (!part || part->imageMissing) continue;
            Affine2 m = toTarget * pose_.boneMatrix(slots[s].bone) * part->placement;
            Vec2 corners[4];
            for (int c = 0; c < 4; ++c) corners[c] = m.Apply(kUnitCorners[c]);
            fn(corners, kUnitUv, part->texture.get(), slots[s].color);
        }
    }
    // Appends one quad per visible slot; base supplies space, colour, sorting layer and order.
    void AppendQuads(DrawList& list, const Affine2& toTarget, const DrawItem& base) const;
    // Bounds of the visible quads in the target space (empty rectangle at the origin if none).
    Rect Bounds(const Affine2& toTarget) const;

    static constexpr Vec2 kUnitCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // v runs down the stored image.
    static constexpr Vec2 kUnitUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

private:
    const Animation* Prepare(const AnimationAsset* asset);

    SkeletonPose pose_;
    AnimationTracks tracks_;
};

}  // namespace engine
