/*
 * Starts tweens on scene objects, runs frames of 1/60 s and compares the animated values with ones
 * worked out by hand. A Tween is a handle: the setters chained after its start choose ease, delay,
 * loops, clock and completion action, and the engine's frames then move the target. The start
 * value is read when the delay ends, not when the tween is created. Cancelling a tween or
 * destroying its object ends it without running the completion action. The later tests cover
 * chained tweens, the reuse of slots in the tween service, and movement along a spline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

class Tweening : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    Engine engine;
    SceneObject* obj = engine.CreateObject("target");
};

TEST_F(Tweening, EachTargetMovesFromItsStartToTheTarget) {
    struct Case {
        const char* name;
        std::function<Tween(SceneObject*, RectTransform*)> start;
        std::function<float(SceneObject*, RectTransform*)> read;
        float from, to;
    };
    // The read functions hold this by reference, so it has to stay in scope for as long as the
    // table is used.
    auto T = [](SceneObject* o) -> Transform& { return o->transform(); };
    // The from values are those set up in the loop below, and each tween lasts one second. Both
    // the middle and the end are checked, so from and to must differ in each row.
    const std::vector<Case> cases = {
        {"MoveX", [](SceneObject* o, RectTransform*) { return Tween::MoveX(o, 4, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).position().x; }, 2, 4},
        {"MoveY", [](SceneObject* o, RectTransform*) { return Tween::MoveY(o, -6, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).position().y; }, 3, -6},
        {"Move.y", [](SceneObject* o, RectTransform*) { return Tween::Move(o, {0, 7}, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).position().y; }, 3, 7},
        {"MoveLocalX", [](SceneObject* o, RectTransform*) { return Tween::MoveLocalX(o, 1, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localPosition().x; }, 12, 1},
        {"MoveLocalY", [](SceneObject* o, RectTransform*) { return Tween::MoveLocalY(o, 1, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localPosition().y; }, 13, 1},
        {"RotateZ", [](SceneObject* o, RectTransform*) { return Tween::RotateZ(o, 130, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localRotation(); }, 10, 130},
        {"Scale.x", [](SceneObject* o, RectTransform*) { return Tween::Scale(o, 3, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localScale().x; }, 1, 3},
        {"Scale.y", [](SceneObject* o, RectTransform*) { return Tween::Scale(o, Vec2{2, 0}, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localScale().y; }, 1, 0},
        {"ScaleX", [](SceneObject* o, RectTransform*) { return Tween::ScaleX(o, 0.85f, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localScale().x; }, 1, 0.85f},
        {"ScaleY", [](SceneObject* o, RectTransform*) { return Tween::ScaleY(o, 0.85f, 1); },
         [&](SceneObject* o, RectTransform*) { return T(o).localScale().y; }, 1, 0.85f},
        {"AnchoredX", [](SceneObject*, RectTransform* r) { return Tween::MoveAnchoredX(r, -500, 1); },
         [](SceneObject*, RectTransform* r) { return r->anchoredPosition().x; }, 20, -500},
        {"AnchoredY", [](SceneObject*, RectTransform* r) { return Tween::MoveAnchoredY(r, 300, 1); },
         [](SceneObject*, RectTransform* r) { return r->anchoredPosition().y; }, 50, 300},
    };
    for (const Case& c : cases) {
        Engine e;
        SceneObject* parent = e.CreateObject("parent");
        // Moves the parent off the origin so that world and local positions differ: a child at
        // world (2, 3) has local (12, 13). With the parent at the origin, a mix-up of the two
        // would go unnoticed.
        parent->transform().SetPosition({-10, -10});
        SceneObject* o = e.CreateObject("o", parent);
        o->transform().SetPosition({2, 3});
        o->transform().SetLocalRotation(10);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchoredPosition({20, 50});
        Tween t = c.start(o, rect);
        // Half of the one-second tween. With no ease set the value is midway: MoveX from 2 to 4
        // reads 3.
        for (int i = 0; i < 30; ++i) e.RunFrame(1.0 / 60);
        EXPECT_NEAR(c.read(o, rect), (c.from + c.to) / 2, 1e-3) << c.name;
        EXPECT_TRUE(t.IsRunning()) << c.name;
        for (int i = 0; i < 30; ++i) e.RunFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(c.read(o, rect), c.to) << c.name;
        EXPECT_FALSE(t.IsRunning()) << c.name;
    }
}

TEST_F(Tweening, ValueTweenReportsEveryStep) {
    std::vector<float> seen;
    // Three frames long: about 13.33, 16.67 and then exactly 20. The two frames after that must
    // not report again.
    Tween::Value(obj, 10, 20, 0.05f, [&](float v) { seen.push_back(v); });
    Frames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 10 + 10 / 3.0f, 1e-3);
    EXPECT_FLOAT_EQ(seen.back(), 20);
}

TEST_F(Tweening, EaseShapes) {
    // Punch is not in this list because it ends back at its start instead of at 1.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << int(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6) << int(e);
    }
    // Ease-in-back pulls back before it goes: below 0 early, then on to 1.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), -0.05f);
    EXPECT_GT(Evaluate(Ease::InBack, 0.95f), 0.6f);

    // A punched scale reaches the target, swings back past the start, and settles on it.
    obj->transform().SetLocalScale({1, 1});
    Tween::Scale(obj, 1.5f, 0.5f).SetEase(Ease::Punch);
    // Both begin at the resting scale, so they show how far the punch goes to either side of it.
    float high = 1, low = 1;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        high = std::max(high, obj->transform().localScale().x);
        low = std::min(low, obj->transform().localScale().x);
    }
    EXPECT_NEAR(high, 1.5f, 0.01f);
    EXPECT_LT(low, 0.95f);
    // The final value is the start scale of 1, not the 1.5 that was given as the target.
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1);
    EXPECT_FALSE(Tween::IsTweening(obj));
}

TEST_F(Tweening, StartValueIsReadWhenTheDelayEnds) {
    obj->transform().SetPosition({0, 0});
    Tween::MoveX(obj, 10, 0.5f).SetDelay(0.5f);
    Frames(15);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 0);  // waiting
    obj->transform().SetPosition({6, 0});              // moved meanwhile: the tween starts here
    // The first 15 frames use up the rest of the delay and the other 15 are half of the tween, so
    // x is 6 + (10 - 6) / 2 = 8. A start value read at creation would give 5.
    Frames(30);
    EXPECT_NEAR(obj->transform().position().x, 8, 1e-3);
    Frames(15);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 10);
}

TEST_F(Tweening, LoopCountsRestartAndPingPong) {
    struct Case {
        LoopType type;
        int count;
        int frames;      // frames to run (at 60 fps, 0.25 s per leg: 15 frames)
        bool running;    // still running after them
        float value;     // x after them (start 0, target 1)
        int completions; // with the action run on every loop
    };
    // A ping-pong loop is two legs, 30 frames, while a restart loop is 15, and a count of -1 runs
    // without end. Ping-pong with count 2 after 40 frames has done one loop and is 10 frames into
    // the next way out: 10/15. Restart after 601 frames has done 40 loops and one frame of the
    // next: 1/15.
    const Case cases[] = {
        {LoopType::Restart, 1, 15, false, 1, 1},
        {LoopType::Restart, 3, 40, true, 10 / 15.0f, 2},
        {LoopType::Restart, 3, 45, false, 1, 3},
        {LoopType::PingPong, 1, 15, true, 1, 0},   // at the far end, coming back
        {LoopType::PingPong, 1, 30, false, 0, 1},  // out and back once
        {LoopType::PingPong, 2, 40, true, 0.0f + 10 / 15.0f, 1},
        {LoopType::PingPong, -1, 600, true, 0, 20},
        {LoopType::Restart, -1, 601, true, 1 / 15.0f, 40},
    };
    for (const Case& c : cases) {
        Engine e;
        SceneObject* o = e.CreateObject("o");
        int completions = 0;
        // The true asks for the action on every loop; without it the action would run just once,
        // after the last.
        Tween t = Tween::MoveX(o, 1, 0.25f).SetLoops(c.count, c.type).OnComplete([&] { ++completions; }, true);
        for (int i = 0; i < c.frames; ++i) e.RunFrame(1.0 / 60);
        std::string label = std::string(c.type == LoopType::PingPong ? "ping-pong " : "restart ") +
                            std::to_string(c.count) + " after " + std::to_string(c.frames);
        EXPECT_EQ(t.IsRunning(), c.running) << label;
        EXPECT_NEAR(o->transform().position().x, c.value, 1e-3) << label;
        EXPECT_EQ(completions, c.completions) << label;
    }
}

TEST_F(Tweening, CompletionRunsOnceAtTheEndUnlessAskedForEveryLoop) {
    // The revive countdown: five one-second punches on real time while the game stands still.
    engine.clock().SetTimeScale(0);
    int everyLoop = 0, atEnd = 0;
    SceneObject* other = engine.CreateObject("other");
    // SetRealTime is what lets this move at all, since the time scale is 0.
    Tween::Scale(obj, 1.2f, 1).SetEase(Ease::Punch).SetLoops(5).SetRealTime().OnComplete([&] { ++everyLoop; }, true);
    Tween::Scale(other, 1.2f, 1).SetLoops(5).SetRealTime().OnComplete([&] { ++atEnd; });
    Frames(60);
    EXPECT_EQ(everyLoop, 1);
    EXPECT_EQ(atEnd, 0);
    // Together with the 60 before, these make the 300 frames that five one-second loops take.
    Frames(240);
    EXPECT_EQ(everyLoop, 5);
    EXPECT_EQ(atEnd, 1);
    EXPECT_FALSE(Tween::IsTweening(obj));
}

TEST_F(Tweening, RealTimeRunsWhileTheTimeScaleIsZeroAndGameTimeWaits) {
    engine.clock().SetTimeScale(0);
    SceneObject* door = engine.CreateObject("door");
    Tween::MoveX(door, 5, 1).SetRealTime();
    Tween::MoveX(obj, 5, 1);
    // A full second of real time: the door arrives, while the other tween has not moved and still
    // counts as running.
    Frames(60);
    EXPECT_FLOAT_EQ(door->transform().position().x, 5);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 0);
    EXPECT_TRUE(Tween::IsTweening(obj));
}

TEST_F(Tweening, CancelIsSilentPerTweenPerObjectOrAll) {
    SceneObject* b = engine.CreateObject("b");
    SceneObject* c = engine.CreateObject("c");
    int done = 0;
    Tween one = Tween::MoveX(obj, 1, 1).OnComplete([&] { ++done; });
    Tween two = Tween::Scale(obj, 2, 1).OnComplete([&] { ++done; });
    Tween onB = Tween::MoveX(b, 1, 1).OnComplete([&] { ++done; });
    Tween onC = Tween::RotateZ(c, 90, 1).OnComplete([&] { ++done; });
    Frames(10);
    // Cancelling through the handle ends this tween only; the scale tween on the same object goes
    // on.
    one.Cancel();
    EXPECT_FALSE(one.IsRunning());
    EXPECT_TRUE(two.IsRunning());
    // Cancelling by object ends what is left on it and leaves the tweens of other objects alone.
    Tween::Cancel(obj);
    EXPECT_FALSE(two.IsRunning());
    EXPECT_TRUE(onB.IsRunning());
    Tween::Cancel(obj);  // nothing left on it: harmless
    Tween::CancelAll();
    EXPECT_FALSE(onB.IsRunning());
    EXPECT_FALSE(onC.IsRunning());
    // Read after the cancels, to show that x stays where it was and neither jumps to the target
    // nor returns to the start.
    float x = obj->transform().position().x;
    // Twice the length of the tweens, so a completion still pending would have shown by now.
    Frames(120);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(obj->transform().position().x, x);
}

TEST_F(Tweening, ADestroyedObjectsTweenEndsSilently) {
    int done = 0;
    Tween t = Tween::MoveX(obj, 1, 1).OnComplete([&] { ++done; });
    Frames(5);
    engine.Destroy(obj);
    // Well past the second the tween would have lasted, so its normal end has gone by as well.
    Frames(100);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine.Service<Tweens>().runningCount(), 0u);
}

TEST_F(Tweening, ACompletionMayChainAnotherTweenOnTheSameTarget) {
    // Grow, then shrink: the second tween starts from where the first ended, on the next frame.
    std::vector<float> scales;
    // Each tween takes 6 frames. The first reaches 2 in frame 6 and its action starts the second
    // there, whose first step comes in frame 7: 2 - 2/6. It reaches 0 in frame 12.
    Tween::Scale(obj, 2, 0.1f).OnComplete([this] { Tween::Scale(obj, 0, 0.1f); });
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        scales.push_back(obj->transform().localScale().x);
    }
    EXPECT_FLOAT_EQ(scales[5], 2);
    EXPECT_FLOAT_EQ(scales[6], 2 - 2 / 6.0f);
    EXPECT_FLOAT_EQ(scales[11], 0);
}

TEST_F(Tweening, TweensPastTheSlotsMadeUpFrontAndInFreedSlotsAllRun) {
    // A few, then more at once than the slots made up front, then those again in the freed
    // slots: a slot handed out early, late, high or reused is stepped like any other.
    const int many = static_cast<int>(Tweens::kSlotsReserved) + 20;
    const int counts[] = {5, many, many};
    for (int round = 0; round < 3; ++round) {
        const int n = counts[round];
        // The values run from 0 to 1, so -1 marks a tween that has not reported yet.
        std::vector<float> last(static_cast<size_t>(n), -1);
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            Tween::Value(obj, 0, 1, 0.5f, [&last, &order, i](float v) {
                // Notes each tween only on its first report, so order holds the sequence in which
                // they were first stepped.
                if (last[static_cast<size_t>(i)] < 0) order.push_back(i);
                last[static_cast<size_t>(i)] = v;
            });
        // The tweens need 30 frames. They must be over before the round ends, because their
        // callbacks refer to last and order, which go out of scope there; it also frees the slots
        // for the next round.
        Frames(40);
        for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(last[static_cast<size_t>(i)], 1) << "round " << round << ", tween " << i;
        // The order is checked only in the first round, when no slot has been used before.
        if (round == 0) {
            ASSERT_EQ(order.size(), static_cast<size_t>(n));
            EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "a fresh pool steps in the order started";
        }
    }
}

TEST_F(Tweening, SplinePassesThroughItsInnerPointsOnly) {
    // E, then the raised point, then C: the first and last points only bend the ends.
    const std::vector<Vec2> path = {{-10, 0}, {0, 0}, {5, 5}, {10, 0}, {20, 0}};
    Spline s;
    ASSERT_TRUE(s.Set(path));
    // Position 0 is the second point of the path and position 1 the fourth; the outer points at x
    // -10 and 20 are not reached.
    EXPECT_NEAR(s.Evaluate(0).x, 0, 1e-4);
    EXPECT_NEAR(s.Evaluate(1).x, 10, 1e-4);
    EXPECT_NEAR(s.Evaluate(0.5f).x, 5, 0.05f);
    EXPECT_NEAR(s.Evaluate(0.5f).y, 5, 0.05f);

    // The same path as a tween: it ends on the fourth point and must rise to about 5 on the way.
    Tween t = Tween::MoveSpline(obj, path, 0.5f);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Sampled after every frame, because the raised point lies in the middle and cannot be
        // seen from the end position.
        highest = std::max(highest, obj->transform().position().y);
    }
    EXPECT_FALSE(t.IsRunning());
    EXPECT_NEAR(obj->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(highest, 5, 0.2f);

    LogCapture capture;
    // Three points are too few for a path with two end points that only bend it: the handle
    // returned is not running and one message is logged.
    EXPECT_FALSE(Tween::MoveSpline(obj, {{0, 0}, {1, 1}, {2, 2}}, 1).IsRunning());
    EXPECT_EQ(capture.Count("at least 4 points"), 1);
}

}  // namespace
