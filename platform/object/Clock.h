#pragma once

namespace engine {

// The frame clock. The frame driver advances it once per frame; components read it. It sits
// with the frame driver that owns it, so the object layer needs nothing from time/.
class Clock {
public:
    // Longest unscaled step a frame may take, so a stall does not turn into a leap.
    static constexpr double kMaxStep = 1.0 / 3.0;

    void Advance(double unscaledStep) {
        if (unscaledStep < 0) unscaledStep = 0;
        if (unscaledStep > kMaxStep) unscaledStep = kMaxStep;
        unscaledDeltaTime_ = unscaledStep;
        deltaTime_ = unscaledStep * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledStep;
        ++frameCount_;
    }

    float timeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    double deltaTimeExact() const { return deltaTime_; }
    double unscaledDeltaTimeExact() const { return unscaledDeltaTime_; }
    // Game time: the sum of scaled steps.
    double time() const { return time_; }
    // Real time since start: the sum of unscaled steps.
    double unscaledTime() const { return unscaledTime_; }
    int frameCount() const { return frameCount_; }
    // -1: as fast as the platform allows (the window caps it at the display's refresh).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    double timeScale_ = 1;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    int frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace engine
