// The game's own maths functions against the C library's, over the arguments the game feeds
// them (angles within a few turns, ease times in [0, 1], layout ratios near 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Maths.h"

using namespace engine;

namespace {

// Spaces 1024 values evenly from lo, which is included, up to hi, which is not: from -20 to 20 the
// step is 40/1024, about 0.04, and v[512] is exactly 0.
std::vector<float> Arguments(float lo, float hi) {
    std::vector<float> v(1024);
    for (size_t i = 0; i < v.size(); ++i) v[i] = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(v.size());
    return v;
}

// Arguments are built before the timed loop. Calling through a pointer puts both sides of a
// comparison behind the same kind of call, and handing the sum to DoNotOptimize keeps the work
// from being dropped as unused.
void One(benchmark::State& state, float (*f)(float), float lo, float hi) {
    std::vector<float> args = Arguments(lo, hi);
    for (auto _ : state) {
        float sum = 0;
        for (float x : args) sum += f(x);
        benchmark::DoNotOptimize(sum);
    }
    // Counts single calls, 1024 per iteration, not passes over the array.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

// std::sin and its kin are overloaded; these wrappers fix the float version and give One a plain
// function to point at.
float LibSin(float x) { return std::sin(x); }
float LibCos(float x) { return std::cos(x); }
float LibExp(float x) { return std::exp(x); }
float LibLog2(float x) { return std::log2(x); }
float LibAtan(float x) { return std::atan(x); }
// Adding both results means neither half can be skipped.
float SinCosSum(float x) {
    float s, c;
    Maths::SinCos(x, s, c);
    return s + c;
}
float LibSinCosSum(float x) { return std::sin(x) + std::cos(x); }

}  // namespace

BENCHMARK_CAPTURE(One, sin_ours, Maths::Sin, -20.0f, 20.0f);
BENCHMARK_CAPTURE(One, sin_library, LibSin, -20.0f, 20.0f);
BENCHMARK_CAPTURE(One, cos_ours, Maths::Cos, -20.0f, 20.0f);
BENCHMARK_CAPTURE(One, cos_library, LibCos, -20.0f, 20.0f);
BENCHMARK_CAPTURE(One, sincos_ours, SinCosSum, -20.0f, 20.0f);
BENCHMARK_CAPTURE(One, sincos_library, LibSinCosSum, -20.0f, 20.0f);
BENCHMARK_CAPTURE(One, exp_ours, Maths::Exp, -3.0f, 0.0f);
BENCHMARK_CAPTURE(One, exp_library, LibExp, -3.0f, 0.0f);
BENCHMARK_CAPTURE(One, log2_ours, Maths::Log2, 0.5f, 2.0f);
BENCHMARK_CAPTURE(One, log2_library, LibLog2, 0.5f, 2.0f);
BENCHMARK_CAPTURE(One, atan_ours, Maths::Atan, -4.0f, 4.0f);
BENCHMARK_CAPTURE(One, atan_library, LibAtan, -4.0f, 4.0f);

BENCHMARK_MAIN();
