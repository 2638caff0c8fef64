#pragma once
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

private:
    uint64_t s_[4] = {};
};

}  // namespace engine
