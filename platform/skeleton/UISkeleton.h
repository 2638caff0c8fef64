#pragma once
#include <memory>
#include <string>

#include "platform/skeleton/SkeletonPlayer.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A skeleton drawn in a canvas: its origin sits on the element's pivot, one skeleton unit is
// `scale` canvas units. It runs on real time by default, so it keeps moving while the game
// stands still (a frozen end of run, a pause); turn useRealTime off to follow game time.
// Decorative: taps go through it.
class UISkeleton : public Graphic {
public:
    UISkeleton() { raycastTarget = false; }

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& skin = {});
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return player_.data(); }

    bool SetSkin(const std::string& name) { return player_.SetSkin(name); }
    const std::string& skinName() const { return player_.skinName(); }

    AnimationTracks& tracks() { return player_.tracks(); }
    SkeletonPose& pose() { return player_.pose(); }
    SkeletonPlayer& player() { return player_; }

    TrackEntry* SetAnimation(int track, const std::string& name, bool loop) {
        return player_.tracks().SetAnimation(track, name, loop);
    }
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay) {
        return player_.tracks().AddAnimation(track, name, loop, delay);
    }
    TrackEntry* SetAnimation(int track, const AnimationAsset* asset, bool loop) {
        return player_.SetAnimation(track, asset, loop);
    }
    TrackEntry* AddAnimation(int track, const AnimationAsset* asset, bool loop, float delay) {
        return player_.AddAnimation(track, asset, loop, delay);
    }
    // The skeleton's playback speed factor.
    float timeScale() const { return player_.tracks().timeScale; }
    void SetTimeScale(float s) { player_.tracks().timeScale = s; }

    float scale = 1;
    bool flipX = false;
    bool useRealTime = true;

    void Update() override;
    void LateUpdate() override { player_.UpdatePose(); }
    void Populate(UIDrawContext& context) override;
    // Hit by the skeleton's drawn bounds rather than its rectangle.
    bool HitTest(Vec2 canvasPoint, const Rect& rect) const override;

private:
    Affine2 SkeletonToCanvas(const Rect& rect) const;

    SkeletonPlayer player_;
};

}  // namespace engine
