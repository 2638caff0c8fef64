#pragma once
#include <memory>
#include <string>

#include "platform/object/Clock.h"
#include "platform/skeleton/SkeletonPlayer.h"

namespace engine {

// The calls the world and the UI skeleton components both offer: which skeleton and skin,
// and what it plays. Each component sets the data itself, since what follows differs.
class SkeletonControls {
public:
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

protected:
    SkeletonControls() = default;
    ~SkeletonControls() = default;

    // Moves the animation on by this frame's real or game time.
    void AdvanceBy(const Clock& clock, bool realTime) {
        player_.Advance(realTime ? clock.unscaledDeltaTime() : clock.deltaTime());
    }

    SkeletonPlayer player_;
};

}  // namespace engine
