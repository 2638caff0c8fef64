#pragma once
#include <algorithm>
#include <cmath>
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
    SkeletonPose& pose() {
        EnsurePose();
        return pose_;
    }
    const SkeletonPose& pose() const {
        EnsurePose();
        return pose_;
    }

    // Plays a catalogue animation; its skin, if it names one, is put on first.
    TrackEntry* SetAnimation(int track, const AnimationAsset* asset, bool loop);
    TrackEntry* AddAnimation(int track, const AnimationAsset* asset, bool loop, float delay);

    // Advances the tracks (their completion handlers run inside).
    void Advance(float delta) { tracks_.Update(delta); }
    // Rebuilds the pose from the setup pose and the tracks.
    void UpdatePose();
    // The pose is due again: it is rebuilt when next read (drawn, bounds, a bone), so a frame
    // nothing looks at (headless, off screen) costs nothing. Readers come after the frame's
    // posing and before the next frame moves the tracks, so they see the same pose.
    void InvalidatePose() { poseStale_ = true; }

    // Calls fn(corners[4], uv[4], texture, slotColour) for each visible slot, back to front.
    // toTarget maps skeleton units into the caller's space.
    template <class Fn>
    void ForEachQuad(const Affine2& toTarget, Fn&& fn) const {
        EnsurePose();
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
    // Whether test passes for the bounds, for a test that a box passes whenever a box inside it
    // does (touching a view): it asks quad by quad first and stops at the first that passes, so
    // a skeleton in view costs a few quads instead of all of them.
    template <class Test>
    bool BoundsPass(const Affine2& toTarget, Test&& test) const {
        Rect box;
        return AnyBoxOrBounds(toTarget, test, box) || test(box);
    }

    static constexpr Vec2 kUnitCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // v runs down the stored image.
    static constexpr Vec2 kUnitUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

private:
    const Animation* Prepare(const AnimationAsset* asset);
    // True as soon as one quad's box passes test; else false with the bounds of all in out.
    template <class Test>
    bool AnyBoxOrBounds(const Affine2& toTarget, Test&& test, Rect& out) const {
        EnsurePose();
        out = {};
        const SkeletonData* data = pose_.data().get();
        if (!data) return false;
        bool any = false;
        Vec2 lo{}, hi{};
        // Each quad is the unit square through its matrix: a parallelogram centred on the
        // matrix's translation, reaching half its columns' lengths along each axis.
        const auto& slots = data->slots();
        for (size_t s = 0; s < slots.size(); ++s) {
            const SkinData::Part* part = pose_.SlotPart(static_cast<int>(s));
            if (!part || part->imageMissing) continue;
            Affine2 m = toTarget * pose_.boneMatrix(slots[s].bone) * part->placement;
            float ex = 0.5f * (std::fabs(m.a) + std::fabs(m.c)), ey = 0.5f * (std::fabs(m.b) + std::fabs(m.d));
            Vec2 qlo{m.tx - ex, m.ty - ey}, qhi{m.tx + ex, m.ty + ey};
            if (test(Rect{qlo.x, qlo.y, qhi.x - qlo.x, qhi.y - qlo.y})) return true;
            lo = any ? Vec2{std::min(lo.x, qlo.x), std::min(lo.y, qlo.y)} : qlo;
            hi = any ? Vec2{std::max(hi.x, qhi.x), std::max(hi.y, qhi.y)} : qhi;
            any = true;
        }
        if (any) out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        return false;
    }

    void EnsurePose() const {
        if (poseStale_) const_cast<SkeletonPlayer*>(this)->UpdatePose();
    }

    SkeletonPose pose_;
    AnimationTracks tracks_;
    bool poseStale_ = false;
};

}  // namespace engine
