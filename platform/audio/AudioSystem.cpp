/*
 * Owns the current mixer and, where advance_ is set, moves it on at the end of each frame by the
 * clock's unscaled time. SetMixer zeroes the time and frame totals together, because OnPhase
 * advances by the difference between them.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/backend/headless/RecordingMixer.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), mixer_(std::make_unique<RecordingMixer>(44100, 2)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMixer(std::unique_ptr<Mixer> mixer, bool advanceWithClock) {
    if (!mixer) mixer = std::make_unique<RecordingMixer>(44100, 2);
    mixer_ = std::move(mixer);
    // OnPhase's static_cast relies on this type check.
    advance_ = advanceWithClock && dynamic_cast<SoftwareMixer*>(mixer_.get()) != nullptr;
    advancedSeconds_ = 0;
    advancedFrames_ = 0;
}

RecordingMixer* AudioSystem::recorder() { return dynamic_cast<RecordingMixer*>(mixer_.get()); }

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame || !advance_) return;
    auto* software = static_cast<SoftwareMixer*>(mixer_.get());
    // Whole output frames from the summed clock, so rounding never drifts.
    advancedSeconds_ += engine_.clock().unscaledDeltaTimeExact();
    // At 44100 Hz, steps of 0.125 s are 5512.5 frames each: the totals 5512 and 11025 give
    // advances of 5512, then 5513.
    auto target = static_cast<long long>(std::floor(advancedSeconds_ * software->outputRate()));
    if (target > advancedFrames_) {
        software->Advance(static_cast<int>(target - advancedFrames_));
        advancedFrames_ = target;
    }
}

Mixer* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Service<AudioSystem>().mixer() : nullptr;
}

}  // namespace engine
