#pragma once

namespace engine {

// Shapes of a tween's progress. Each maps 0..1 to a value that is 0 at the start and 1 at the
// end, except Punch, which reaches 1 early, swings back past 0 a few times with less and less
// force, and ends at 0: the value visits the target and settles back where it started.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    Punch,
};

float Evaluate(Ease ease, float t);

}  // namespace engine
