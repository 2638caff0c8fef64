#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/object/Engine.h"

using namespace engine;

namespace {

// What a backend queues before one frame, and what that frame should then read.
struct Step {
    std::string queued;  // events in order: d=down, m=move, u=up, t=tap (press and release), each at at[i]
    std::vector<Vec2> at;
    bool pressed, held, released;
    Vec2 pointer, pressAt;
};

void Queue(Input& input, const Step& step) {
    for (size_t i = 0; i < step.queued.size(); ++i) {
        Vec2 p = step.at[i];
        switch (step.queued[i]) {
        case 'd': input.QueuePointerDown(p); break;
        case 'm': input.QueuePointerMove(p); break;
        case 'u': input.QueuePointerUp(p); break;
        case 't': input.QueuePress(p); break;
        default: FAIL() << "unknown event " << step.queued[i];
        }
    }
}

void RunFrames(const std::vector<Step>& steps) {
    Engine engine;
    Input& input = engine.Service<Input>();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        Queue(input, s);
        engine.RunFrame(1.0 / 60);
        SCOPED_TRACE("frame " + std::to_string(i) + " after '" + s.queued + "'");
        EXPECT_EQ(input.primaryPressed(), s.pressed);
        EXPECT_EQ(input.primaryHeld(), s.held);
        EXPECT_EQ(input.primaryReleased(), s.released);
        EXPECT_EQ(input.pointerPosition(), s.pointer);
        EXPECT_EQ(input.pressPosition(), s.pressAt);
    }
}

TEST(Input, AHeldPointerAcrossFrames) {
    RunFrames({
        {"d", {{10, 20}}, true, true, false, {10, 20}, {10, 20}},
        {"", {}, false, true, false, {10, 20}, {10, 20}},  // still down, nothing new
        {"mm", {{30, 20}, {50, 25}}, false, true, false, {50, 25}, {10, 20}},
        {"u", {{60, 25}}, false, false, true, {60, 25}, {10, 20}},
        {"", {}, false, false, false, {60, 25}, {10, 20}},
        {"u", {{70, 70}}, false, false, false, {70, 70}, {10, 20}},  // its down never came: no release
    });
}

TEST(Input, SeveralEventsInOneFrameKeepTheirOrder) {
    RunFrames({
        // A tap is down and up together: never held.
        {"t", {{5, 5}}, true, false, true, {5, 5}, {5, 5}},
        // A quick drag inside one frame: pressed where it went down, released where it came up.
        {"dmu", {{1, 1}, {2, 2}, {3, 3}}, true, false, true, {3, 3}, {1, 1}},
        // Up, then down again: a new hold from the second press.
        {"d", {{4, 4}}, true, true, false, {4, 4}, {4, 4}},
        {"mud", {{5, 5}, {6, 6}, {7, 7}}, true, true, true, {7, 7}, {7, 7}},
        // A move after the up is only the pointer moving on.
        {"umm", {{8, 8}, {9, 9}, {9, 10}}, false, false, true, {9, 10}, {7, 7}},
        // A tap while held ends the hold.
        {"d", {{1, 2}}, true, true, false, {1, 2}, {1, 2}},
        {"t", {{3, 4}}, true, false, true, {3, 4}, {3, 4}},
    });
}

TEST(Input, ThePressStillReachesTheWorldUnlessConsumed) {
    Engine engine;
    Input& input = engine.Service<Input>();
    input.QueuePointerDown({1, 1});
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input.primaryPressedForWorld());
    input.ConsumePress();
    EXPECT_FALSE(input.primaryPressedForWorld());
    engine.RunFrame(1.0 / 60);  // the next frame starts unconsumed, and without a press
    EXPECT_FALSE(input.pressConsumed());
    EXPECT_FALSE(input.primaryPressedForWorld());
    EXPECT_TRUE(input.primaryHeld());
}

}  // namespace
