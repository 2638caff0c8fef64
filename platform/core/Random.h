#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The one seeded random source. Its own generator and range mapping, so a seed plays the same
// run on every compiler and standard library (desktop and web).
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Integer in [a, b): b is excluded. Returns a when b <= a.
    int Range(int a, int b);
    // Real in [a, b]: both ends included.
    float Range(float a, float b);
    // Real in [0, 1].
    float Value();
    // The generator's whole state, so a source can be put back exactly where it was.
    using State = std::array<uint64_t, 4>;
    State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void SetState(const State& state) {
        for (int i = 0; i < 4; ++i) s_[i] = state[i];
    }

private:
    uint64_t s_[4] = {};
};

}  // namespace engine
