/*
 * Plays skeleton animations on numbered tracks, each a chain of pooled entries linked through
 * next_. Setting or adding resolves the animation against the current skeleton data, takes an
 * entry from the free list and makes it the head or the tail of a chain. Update moves all tracks
 * first and only then runs the completion handlers, so a handler sees every track at its new time.
 * Entries replaced or finished meanwhile are parked in retired_ and return to the free list when
 * the step ends. Apply samples the chain heads into a pose and changes no track.
 */
#include "platform/skeleton/AnimationTracks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"

namespace engine {

namespace {
// Frame steps add up with rounding error; a loop that is this close to its end has ended.
constexpr float kTimeSlack = 1e-4f;
// A looping entry shorter than a frame completes at most this often per step.
constexpr long long kMaxCompletionsPerStep = 1000;
}  // namespace

// In a 2 s loop a track time of 5 samples at 1, while 3.99995 samples at 0: it is within the slack
// of the wrap, and that loop has already been counted as complete.
float TrackEntry::AnimationTime() const {
    float d = animation_->duration();
    if (trackTime_ <= 0 || d <= 0) return 0;
    if (loop_) {
        float t = Maths::Fmod(trackTime_, d);
        return d - t <= kTimeSlack ? 0 : t;
    }
    // A one-shot may be marked done slightly before its duration, so the exact end is returned
    // instead of the track time.
    return done_ ? d : std::min(trackTime_, d);
}

void AnimationTracks::SetData(std::shared_ptr<const SkeletonData> data) {
    // Entries hold raw pointers into the old data's animations, so they must go before the
    // assignment that may free it.
    ClearTracks();
    data_ = std::move(data);
    // Room made with the data, when the object is built: a pooled skeleton's first play in a
    // run (its first enable) then takes an entry and a track slot without allocating.
    if (data_) {
        tracks_.reserve(4);
        if (entryCount_ == 0) Grow();
    }
}

// Besides checking, this grows tracks_ to include the track, so callers index it directly
// afterwards. Growing can move the array: take a reference into tracks_ only after this call.
bool AnimationTracks::ValidTrack(int track) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error("animation track " + std::to_string(track) + " is outside 0.." + std::to_string(kMaxTracks - 1));
        return false;
    }
    if (static_cast<size_t>(track) >= tracks_.size()) {
        // Room for a few tracks at once, so a second track does not allocate again.
        tracks_.reserve(std::max<size_t>(4, static_cast<size_t>(track) + 1));
        tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
    }
    return true;
}

const Animation* AnimationTracks::Resolve(const std::string& name) {
    if (!data_) {
        Log::Error("animation \"" + name + "\" asked of a skeleton without data");
        return nullptr;
    }
    return data_->FindAnimationOrReport(name);
}

const Animation* AnimationTracks::Resolve(const Animation* animation) {
    if (!animation) {
        if (!reportedEmpty_) Log::Error("an empty animation reference was played; the track is left as it was");
        reportedEmpty_ = true;
        return nullptr;
    }
    if (!data_) return Resolve(animation->name());
    for (const auto& own : data_->animations())
        if (own.get() == animation) return animation;
    // An animation of another skeleton file: play ours of the same name.
    return data_->FindAnimationOrReport(animation->name());
}

void AnimationTracks::Grow() {
    // Four to start with: a skeleton mostly plays one entry, with one more queued or retiring.
    const size_t added = entryCount_ == 0 ? 4 : entryCount_;
    // The pool doubles: 4 entries, then 8, then 16. Existing blocks are never resized, so pointers
    // to their entries stay valid.
    blocks_.push_back(std::make_unique<TrackEntry[]>(added));
    entryCount_ += added;
    free_.reserve(entryCount_);
    retired_.reserve(entryCount_);
    completed_.reserve(entryCount_);
    TrackEntry* block = blocks_.back().get();
    for (size_t i = added; i-- > 0;) free_.push_back(&block[i]);
}

// Sets only what differs per play. The other fields already have their defaults, from a fresh
// block or from Release, so a new field of TrackEntry must be reset in one of these two places.
TrackEntry* AnimationTracks::NewEntry(int track, const Animation* animation, bool loop, float delay) {
    if (free_.empty()) Grow();
    TrackEntry* e = free_.back();
    free_.pop_back();
    e->animation_ = animation;
    e->track_ = track;
    e->loop_ = loop;
    e->delay_ = std::max(0.0f, delay);
    e->trackTime_ = 0;
    return e;
}

void AnimationTracks::Release(TrackEntry* e) {
    e->animation_ = nullptr;
    e->next_ = nullptr;
    e->done_ = false;
    e->completions_ = 0;
    e->timeScale = 1;
    e->onComplete = nullptr;
    free_.push_back(e);
}

void AnimationTracks::Dispose(TrackEntry* chain) {
    while (chain) {
        TrackEntry* next = chain->next_;
        chain->next_ = nullptr;
        // During a step completed_ may still point to this entry and its handler may be running,
        // so reuse waits until Update has finished.
        if (dispatching_) retired_.push_back(chain);
        else Release(chain);
        chain = next;
    }
}

TrackEntry* AnimationTracks::SetAnimation(int track, const std::string& name, bool loop) {
    return SetAnimation(track, Resolve(name), loop);
}

TrackEntry* AnimationTracks::SetAnimation(int track, const Animation* animation, bool loop) {
    animation = Resolve(animation);
    if (!animation || !ValidTrack(track)) return nullptr;
    TrackEntry*& slot = tracks_[static_cast<size_t>(track)];
    Dispose(slot);
    // Outside a step this may be the very entry just released, so an old pointer to the replaced
    // entry can now show the new animation.
    slot = NewEntry(track, animation, loop, 0);
    return slot;
}

TrackEntry* AnimationTracks::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    return AddAnimation(track, Resolve(name), loop, delay);
}

TrackEntry* AnimationTracks::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
    animation = Resolve(animation);
    if (!animation || !ValidTrack(track)) return nullptr;
    TrackEntry* e = NewEntry(track, animation, loop, delay);
    TrackEntry*& slot = tracks_[static_cast<size_t>(track)];
    if (!slot) {
        // Nothing runs ahead of it, so the delay becomes negative track time: with a delay of 0.5
        // it starts at -0.5 and Apply skips it until it reaches 0.
        e->trackTime_ = -e->delay_;
        slot = e;
    } else {
        TrackEntry* last = slot;
        while (last->next_) last = last->next_;
        last->next_ = e;
    }
    return e;
}

TrackEntry* AnimationTracks::GetCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[static_cast<size_t>(track)] : nullptr;
}

void AnimationTracks::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    Dispose(tracks_[static_cast<size_t>(track)]);
    tracks_[static_cast<size_t>(track)] = nullptr;
}

void AnimationTracks::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationTracks::Advance(TrackEntry& e, float amount) {
    float prev = e.trackTime_;
    float now = prev + amount;
    e.trackTime_ = now;
    if (now < 0) return;
    float d = e.animation_->duration();
    auto complete = [&] {
        ++e.completions_;
        completed_.push_back(&e);
    };
    if (!e.loop_) {
        if (!e.done_ && now + kTimeSlack >= d) {
            e.done_ = true;
            complete();
        }
        return;
    }
    // A loop without length completes once per step that moves it; this also keeps the division
    // below from dividing by zero.
    if (d <= 0) {
        if (amount > 0) complete();
        return;
    }
    // Counts the loop ends passed in this step. With a duration of 0.5, going from 0.4 to 1.6
    // gives 0 before and 3 after, so three completions. Both ends get the same slack, so a loop
    // counted slightly early is not counted again in the next step.
    long long before = prev <= 0 ? 0 : static_cast<long long>(std::floor((prev + kTimeSlack) / d));
    long long after = static_cast<long long>(std::floor((now + kTimeSlack) / d));
    for (long long k = std::max(0LL, after - before - kMaxCompletionsPerStep); k < after - before; ++k) complete();
}

void AnimationTracks::UpdateTrack(TrackEntry*& current, float delta) {
    float remaining = delta;
    while (TrackEntry* e = current) {
        float amount = remaining * e->timeScale;
        TrackEntry* n = e->next_;
        if (n) {
            // Infinity means no switch: a loop with an undelayed entry behind it keeps running. A
            // one-shot of 1 s followed by a delay of 0.5 switches at 1.5.
            float switchAt = std::numeric_limits<float>::infinity();
            if (!e->loop_) switchAt = e->animation_->duration() + n->delay_;
            else if (n->delay_ > 0) switchAt = n->delay_;
            if (e->trackTime_ + amount + kTimeSlack >= switchAt) {
                float used = std::max(0.0f, switchAt - e->trackTime_);
                Advance(*e, used);
                // The unused part of the step goes to the next entry. At track time 1.4 with speed
                // 2, a switch at 1.5 and 0.2 s left, 0.1 of track time is used, which is 0.05 s,
                // so the next entry gets 0.15 s.
                remaining = e->timeScale > 0 ? std::max(0.0f, remaining - used / e->timeScale) : 0.0f;
                // Unlinked first, or Dispose would take the rest of the queue along with the
                // finished entry.
                e->next_ = nullptr;
                current = n;
                n->trackTime_ = 0;
                Dispose(e);
                continue;
            }
        }
        Advance(*e, amount);
        return;
    }
}

void AnimationTracks::Update(float delta) {
    if (delta < 0) delta = 0;
    // Set before the tracks move, since UpdateTrack already disposes of entries that completed_
    // points to.
    dispatching_ = true;
    for (TrackEntry*& current : tracks_) UpdateTrack(current, delta * timeScale);
    // Handlers may set and add animations; what they replace stays readable until all have run.
    for (size_t k = 0; k < completed_.size(); ++k) {
        TrackEntry& e = *completed_[k];
        if (e.onComplete) {
            // Moved out so that a handler can assign a new onComplete to its own entry without
            // destroying the callback being run. The old one goes back only if none was set.
            auto fn = std::move(e.onComplete);
            fn(e);
            if (!e.onComplete) e.onComplete = std::move(fn);
        }
        Complete.Raise(e);
    }
    completed_.clear();
    dispatching_ = false;
    for (TrackEntry* e : retired_) Release(e);
    retired_.clear();
}

void AnimationTracks::Apply(SkeletonPose& pose) const {
    // Timelines address bones and slots by index, which has meaning only in a pose of the same
    // data.
    if (!data_ || pose.data() != data_) return;
    for (TrackEntry* e : tracks_)
        if (e && e->started()) e->animation_->Apply(pose, e->AnimationTime());
}

}  // namespace engine
