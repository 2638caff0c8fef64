#pragma once
#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/object/Engine.h"

namespace engine {

class RecordingMixer;

// Holds the engine's mixer. Until a front end installs its own (the window's software mixer on
// the sound card), a silent recording mixer stands in, moved on by the frame clock so that
// sounds still end on time; tests and the headless runner read what it recorded.
class AudioSystem : public EngineService {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    Mixer& mixer() { return *mixer_; }
    // advanceWithClock: the engine moves the mixer on by each frame's unscaled step (no sound
    // device pulls from it). Only for a SoftwareMixer.
    void SetMixer(std::unique_ptr<Mixer> mixer, bool advanceWithClock = false);
    // The stand-in recording mixer, or the installed one if it records; else null.
    RecordingMixer* recorder();

    void OnPhase(FramePhase phase) override;

    static Mixer* Current();

private:
    Engine& engine_;
    std::unique_ptr<Mixer> mixer_;
    bool advance_ = true;
    double advancedSeconds_ = 0;
    long long advancedFrames_ = 0;
};

}  // namespace engine
