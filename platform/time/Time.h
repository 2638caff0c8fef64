#pragma once

namespace engine {

// The current engine's clock for game code. Reads 0 (and writes nothing) when no engine runs.
class Time {
public:
    // Scaled step of this frame, seconds.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game time: the sum of scaled steps.
    static float time();
    // Real time since the engine started: the sum of unscaled steps.
    static float realtimeSinceStartup();
    static float unscaledTime() { return realtimeSinceStartup(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    // -1: as fast as the platform allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
