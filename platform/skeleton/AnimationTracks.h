#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/event/Event.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonPose.h"

namespace engine {

class AnimationTracks;

// One animation playing, or waiting to play, on a track. Owned by the tracks: a pointer stays
// valid until the entry is replaced or cleared, and until the completion handlers of the frame
// that ended it have run.
class TrackEntry {
public:
    const Animation* animation() const { return animation_; }
    const std::string& animationName() const { return animation_->name(); }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    float delay() const { return delay_; }
    // Seconds played; negative while a queued entry waits out its delay.
    float trackTime() const { return trackTime_; }
    // The time the pose is sampled at: wraps for a loop, holds the end for a one-shot.
    float AnimationTime() const;
    // Completions so far (loops of a looping entry; 0 or 1 for a one-shot).
    int completions() const { return completions_; }
    bool started() const { return trackTime_ >= 0; }

    // Multiplies the tracks' speed for this entry alone.
    float timeScale = 1;
    // Runs at each completion of this entry, before the tracks' Complete event.
    Callback<void(TrackEntry&)> onComplete;

private:
    friend class AnimationTracks;
    const Animation* animation_ = nullptr;
    TrackEntry* next_ = nullptr;  // queued after this one
    int track_ = 0;
    bool loop_ = false;
    bool done_ = false;  // a one-shot that has reached its end
    float delay_ = 0;
    float trackTime_ = 0;
    int completions_ = 0;
};

// Numbered tracks of animation entries for one skeleton. Each track plays one entry at a time,
// with a queue behind it; higher tracks override lower ones for the channels they key.
class AnimationTracks {
public:
    AnimationTracks() = default;
    explicit AnimationTracks(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    AnimationTracks(const AnimationTracks&) = delete;
    AnimationTracks& operator=(const AnimationTracks&) = delete;

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    // Changes the skeleton the names refer to; every track is cleared.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // Plays the animation on the track at once, replacing the current entry and the queue.
    // A name the skeleton does not have is reported once and leaves the track as it was (null).
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    // Queues the animation after the track's last entry. It starts delay seconds after that
    // entry completes; behind a looping entry it waits for a positive delay measured from the
    // start of the loop, and with none it waits until the loop is replaced. On an empty track
    // it starts after delay seconds.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);

    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Playback speed factor for every track.
    float timeScale = 1;

    // Advances every track by delta seconds (times the speed factors), then runs the
    // completion handlers for every completion in that step.
    void Update(float delta);
    // Writes the tracks' animations into the pose, lowest track first.
    void Apply(SkeletonPose& pose) const;

    // Raised at each completion of any entry on any track: every loop of a looping entry, once
    // for a one-shot. Handlers may set and add animations.
    Event<TrackEntry&> Complete;

    static constexpr int kMaxTracks = 32;

private:
    const Animation* Resolve(const Animation* animation);
    const Animation* Resolve(const std::string& name);
    TrackEntry* NewEntry(int track, const Animation* animation, bool loop, float delay);
    void Grow();
    void Dispose(TrackEntry* chain);  // the entry and everything queued behind it
    void Release(TrackEntry* entry);
    bool ValidTrack(int track);
    void Advance(TrackEntry& e, float amount);
    void UpdateTrack(TrackEntry*& current, float delta);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    // Entries come in blocks, each as large as all before it; the lists below are given room
    // for every entry as a block arrives, so playing, queueing and completing on a skeleton
    // allocate nothing once its first animation is set.
    std::vector<std::unique_ptr<TrackEntry[]>> blocks_;
    size_t entryCount_ = 0;
    std::vector<TrackEntry*> free_;
    std::vector<TrackEntry*> completed_;  // this step's completions, in order
    std::vector<TrackEntry*> retired_;    // ended during a step; released after its handlers
    bool dispatching_ = false;
    bool reportedEmpty_ = false;
};

}  // namespace engine
