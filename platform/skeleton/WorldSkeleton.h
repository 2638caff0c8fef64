#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/SkeletonPlayer.h"

namespace engine {

// A skeleton drawn in the world with the sprites. One skeleton unit is 1/pixelsPerUnit world
// units, placed by the object's transform. Animation runs on game time unless useRealTime.
class WorldSkeleton : public Renderer {
public:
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

    bool flipX = false;
    Color color;
    bool useRealTime = false;

    void Update() override;
    void LateUpdate() override;
    void Submit(DrawList& list) override;
    Rect WorldBounds() const override { return bounds_; }

    // Skeleton units -> world.
    Affine2 SkeletonToWorld() const;

private:
    void Refresh();

    SkeletonPlayer player_;
    Rect bounds_{};
};

}  // namespace engine
