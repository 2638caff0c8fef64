/*
 * Runs coroutines and delayed calls on a component, frame by frame, and checks the exact frame in
 * which each part happens. StartRoutine runs a routine up to its first wait before returning, and
 * later frames resume it when that wait is over. Log entries, tick counters and a count of live
 * coroutine frames show both the order of the work and the release of stopped routines. A routine
 * belongs to the component that started it and ends with it, or when its object goes inactive,
 * while delayed calls survive inactivity. Each simulated frame lasts 1/60 s, so 0.5 s is 30
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/time/Routines.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// Adds nothing of its own: the tests only need a component to start routines and delayed calls on.
class Host : public Component {};

// Counts how many routine frames are alive, so a test can see that a stopped one was freed.
struct FrameGuard {
    explicit FrameGuard(int* live) : live_(live) { ++*live_; }
    ~FrameGuard() { --*live_; }
    // A copy would lower the count without having raised it.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    int* live_;
};

// Records the frame at which each step ran.
Routine Steps(std::vector<int>* frames) {
    // Runs inside StartRoutine, so it records the frame in which the routine was started.
    frames->push_back(Time::frameCount());
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
}

Routine WaitGame(double s, int* doneAt) {
    co_await Seconds{s};
    *doneAt = Time::frameCount();
}

Routine WaitReal(double s, int* doneAt) {
    co_await RealSeconds{s};
    *doneAt = Time::frameCount();
}

// Has no end of its own, so live goes down only when the suspended coroutine frame is destroyed
// from outside, which runs the guard's destructor.
Routine Forever(int* live, int* ticks) {
    FrameGuard guard(live);
    while (true) {
        ++*ticks;
        co_await NextFrame{};
    }
}

class Routines_ : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    // Before the engine: routines still running at the end of a test are freed with it and
    // touch these on the way out.
    int live = 0, ticks = 0, ticks2 = 0, ticks3 = 0;
    std::vector<std::string> log;
    Engine engine;
    // Initialised after the engine that creates it, and before host, which is added to it; members
    // are set up in the order they are declared.
    SceneObject* obj = engine.CreateObject("host");
    Host* host = obj->AddComponent<Host>();
};

TEST_F(Routines_, FirstStepRunsAtOnceThenOnePerFrame) {
    std::vector<int> frames;
    RoutineHandle h = host->StartRoutine(Steps(&frames));
    // No frame has run yet, so the count is still 0.
    EXPECT_EQ(frames, (std::vector<int>{0}));
    EXPECT_TRUE(engine.Service<Routines>().IsRunning(h));
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{0, 1}));
    // One step is left and it runs in frame 2; the two frames after it must add nothing.
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(engine.Service<Routines>().IsRunning(h));
    EXPECT_EQ(engine.Service<Routines>().runningCount(), 0u);
}

TEST_F(Routines_, StartedDuringUpdateWaitsForTheNextFrame) {
    struct Starter : Component {
        std::vector<int>* frames;
        void Update() override {
            // Limited to frame 1, or Update would start another routine in each frame that
            // follows.
            if (Time::frameCount() == 1) StartRoutine(Steps(frames));
        }
    };
    std::vector<int> frames;
    obj->AddComponent<Starter>()->frames = &frames;
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{1}));  // not resumed again in frame 1's Routines phase
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(Routines_, GameAndRealSecondsUnderTimeScale) {
    struct Case {
        float scale;
        bool real;
        double seconds;
        int expectFrame;  // 0: still waiting after 200 frames
    };
    // At scale 2 a game second passes in 30 frames, and at scale 0 it never does, while real
    // seconds ignore the scale. A wait of 0 s still takes one frame.
    const Case cases[] = {
        {1, false, 1.0, 60}, {0, false, 1.0, 0}, {2, false, 1.0, 30},
        {1, true, 1.0, 60},  {0, true, 1.0, 60}, {1, false, 0.0, 1},
    };
    for (const Case& c : cases) {
        // A new engine per case makes the frame count start from 0, so doneAt can be compared
        // directly.
        Engine e;
        Host* h = e.CreateObject("h")->AddComponent<Host>();
        e.clock().SetTimeScale(c.scale);
        int doneAt = 0;
        h->StartRoutine(c.real ? WaitReal(c.seconds, &doneAt) : WaitGame(c.seconds, &doneAt));
        // Stops as soon as the routine writes its frame, which is never 0 because even the
        // shortest wait ends in frame 1.
        for (int i = 0; i < 200 && doneAt == 0; ++i) e.RunFrame(1.0 / 60);
        EXPECT_EQ(doneAt, c.expectFrame) << "scale " << c.scale << (c.real ? " real " : " game ") << c.seconds;
    }
}

Routine WaitFlag(const bool* flag, int* doneAt) {
    // Captures the pointer, not the value, so that each check sees the flag as it is then.
    co_await Until([flag] { return *flag; });
    *doneAt = Time::frameCount();
}

TEST_F(Routines_, UntilIsCheckedAtOnceThenEveryFrame) {
    bool flag = true;
    int doneAt = -1;
    host->StartRoutine(WaitFlag(&flag, &doneAt));
    EXPECT_EQ(doneAt, 0);  // already true: no wait

    flag = false;
    doneAt = -1;
    host->StartRoutine(WaitFlag(&flag, &doneAt));
    Frames(3);
    EXPECT_EQ(doneAt, -1);
    flag = true;
    // Frames 1 to 3 found the flag false; the check in frame 4 is the first to see it true.
    Frames(1);
    EXPECT_EQ(doneAt, 4);
}

class Countdown : public AsyncOperation {
public:
    explicit Countdown(int steps) : left_(steps), total_(steps) {}
    int steps = 0;

protected:
    void Step() override {
        ++steps;
        // Lowers left_ within the expression, before the test on the next line. With 3 steps the
        // first gives (3 - 2) / 3, and the last gives 1 and completes.
        SetProgress(float(total_ - --left_) / float(total_));
        if (left_ == 0) Complete();
    }

private:
    int left_, total_;
};

// Takes the shared pointer by value, so the coroutine frame holds a reference of its own for as
// long as it waits.
Routine AwaitOp(std::shared_ptr<Countdown> op, int* doneAt) {
    co_await op;
    *doneAt = Time::frameCount();
}

// Awaits through a bare pointer, so its parameter does not keep the operation alive.
Routine AwaitOpRef(Countdown* op, int* doneAt) {
    co_await *op;
    *doneAt = Time::frameCount();
}

TEST_F(Routines_, AwaitingAnAsyncOperationResumesTheFrameAfterItCompletes) {
    auto op = AsyncOperations::Start(std::make_shared<Countdown>(3));
    int doneAt = 0, doneByRef = 0;
    host->StartRoutine(AwaitOp(op, &doneAt));
    host->StartRoutine(AwaitOpRef(op.get(), &doneByRef));
    op.reset();  // the service and the waiting routine keep it alive
    Frames(3);   // completes at the end of frame 3
    EXPECT_EQ(doneAt, 0);
    Frames(1);
    EXPECT_EQ(doneAt, 4);
    EXPECT_EQ(doneByRef, 4);
}

Routine Inner(std::vector<std::string>* log, int* live) {
    FrameGuard guard(live);
    log->push_back("inner start");
    co_await NextFrame{};
    log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log, int* live) {
    FrameGuard guard(live);
    log->push_back("outer start");
    // Starts Inner at once and runs it to its first wait; this routine goes on only when Inner has
    // ended.
    co_await Inner(log, live);
    log->push_back("outer after inner");
    co_await NextFrame{};
    log->push_back("outer end");
}

TEST_F(Routines_, AwaitingARoutineRunsItNested) {
    host->StartRoutine(Outer(&log, &live));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    EXPECT_EQ(live, 2);
    // Inner ends in this frame and control passes back to Outer in the same frame, which then runs
    // on to its own wait.
    Frames(1);
    EXPECT_EQ(log.back(), "outer after inner");
    EXPECT_EQ(live, 1);  // the inner frame is freed as soon as it ends
    Frames(1);
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_EQ(live, 0);
}

// Each level awaits the one below, down to depth 0, and records its depth only after that one has
// ended. The innermost is therefore recorded first: 0, 1, 2 and so on up to the starting depth.
Routine Nest(int depth, int* deepest, std::vector<int>* unwound) {
    if (depth > 0) {
        co_await Nest(depth - 1, deepest, unwound);
    } else {
        *deepest = Time::frameCount();
        // The only wait in the whole chain, so a single frame is enough to end every level.
        co_await NextFrame{};
    }
    unwound->push_back(depth);
}

// Starting and ending nested routines hands control over without growing the stack, so a deep
// chain runs down and back up within the frames it waits for, in order.
TEST_F(Routines_, ADeepChainOfNestedRoutinesRunsWithoutGrowingTheStack) {
    constexpr int kDepth = 20000;
    int deepest = -1;
    std::vector<int> unwound;
    host->StartRoutine(Nest(kDepth, &deepest, &unwound));
    EXPECT_EQ(deepest, 0);
    EXPECT_TRUE(unwound.empty());
    Frames(1);
    // Depths 0 to kDepth make 20001 entries. The size is asserted before the loop so that the
    // indexing stays in range.
    ASSERT_EQ(unwound.size(), static_cast<size_t>(kDepth + 1));
    for (int i = 0; i <= kDepth; ++i) ASSERT_EQ(unwound[static_cast<size_t>(i)], i);
}

TEST_F(Routines_, StoppingANestedRoutineFreesBothFrames) {
    RoutineHandle h = host->StartRoutine(Outer(&log, &live));
    // The handle is that of the outer routine, yet the inner one it is waiting for must go too.
    // Two log entries remain, the two starts.
    host->StopRoutine(h);
    EXPECT_EQ(live, 0);
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Routines_, StopByHandleAndStopAll) {
    int &a = ticks, &b = ticks2, &c = ticks3;
    RoutineHandle ha = host->StartRoutine(Forever(&live, &a));
    host->StartRoutine(Forever(&live, &b));
    Host* other = obj->AddComponent<Host>();
    other->StartRoutine(Forever(&live, &c));
    // Each routine ticked once on starting and ticks again here, so all three counters stand at 2.
    Frames(1);
    host->StopRoutine(ha);
    host->StopRoutine(ha);  // twice is harmless
    EXPECT_EQ(live, 2);
    Frames(1);
    // Stopped at 2, while b goes on to 3 in the second frame.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 4);  // another component's routine runs on
    EXPECT_EQ(live, 1);
}

// Gets the address of the handle rather than its value, because the handle does not exist yet when
// the coroutine is created.
Routine StopsItself(Host* host, RoutineHandle* self, int* live, int* after) {
    FrameGuard guard(live);
    // Must come before self is read: the part above runs inside StartRoutine, before its result
    // has been assigned to the caller's handle.
    co_await NextFrame{};
    host->StopRoutine(*self);
    ++*after;  // runs on to the next wait, and no further
    co_await NextFrame{};
    ++*after;
}

TEST_F(Routines_, ARoutineCanStopItself) {
    int after = 0;
    RoutineHandle self;
    self = host->StartRoutine(StopsItself(host, &self, &live, &after));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(live, 0);
}

TEST_F(Routines_, InactiveOrDestroyedObjectStopsItsRoutines) {
    SceneObject* child = engine.CreateObject("child", obj);
    Host* childHost = child->AddComponent<Host>();
    int& childTicks = ticks2;
    host->StartRoutine(Forever(&live, &ticks));
    childHost->StartRoutine(Forever(&live, &childTicks));
    // Off and on again within one frame still stops them, the child's too.
    obj->SetActive(false);
    // Switching the object back on does not bring the routines back: both tick counts stay at the
    // 1 from their start.
    obj->SetActive(true);
    EXPECT_EQ(live, 0);
    Frames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(childTicks, 1);

    host->StartRoutine(Forever(&live, &ticks));
    engine.Destroy(obj);
    // The destroyed object gets one frame to go away before the guards are counted.
    Frames(1);
    EXPECT_EQ(live, 0);
}

TEST_F(Routines_, InactiveObjectCannotStartOne) {
    LogCapture capture;
    obj->SetActive(false);
    RoutineHandle h = host->StartRoutine(Forever(&live, &ticks));
    // A refused start gives an empty handle. The body was never entered, as neither the tick nor
    // the guard was counted.
    EXPECT_FALSE(h);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(capture.Count("inactive"), 1);
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(Routines_, AnExceptionEndsTheRoutineWithAMessage) {
    LogCapture capture;
    host->StartRoutine(Throws());
    // The throw comes in frame 1 and must not escape RunFrame; the second frame shows that the
    // engine carries on.
    Frames(2);
    EXPECT_EQ(capture.Count("boom"), 1);
    EXPECT_EQ(engine.Service<Routines>().runningCount(), 0u);
}

TEST_F(Routines_, InvokeAndInvokeRepeatingRunOnGameTime) {
    std::vector<int> once, repeat;
    host->Invoke([&] { once.push_back(Time::frameCount()); }, 0.5f);
    // First after 0.25 s, then every 0.5 s: frames 15 and 45, with the next due at 75, beyond the
    // 60 run here.
    host->InvokeRepeating([&] { repeat.push_back(Time::frameCount()); }, 0.25f, 0.5f);
    EXPECT_TRUE(host->IsInvoking());
    Frames(60);
    EXPECT_EQ(once, (std::vector<int>{30}));
    EXPECT_EQ(repeat, (std::vector<int>{15, 45}));
    // These 60 frames are counted but add no game time. The third call is due at 1.25 s of game
    // time and the clock stands at 1 s, so it comes 15 frames after the scale is restored, in
    // frame 60 + 60 + 15 = 135.
    engine.clock().SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(repeat.size(), 2u);
    engine.clock().SetTimeScale(1);
    obj->SetActive(false);  // delayed calls keep running on an inactive object
    Frames(15);
    EXPECT_EQ(repeat, (std::vector<int>{15, 45, 135}));
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    Frames(60);
    EXPECT_EQ(repeat.size(), 3u);
}

TEST_F(Routines_, InvokeWithNoDelayRunsNextFrameAndCallsMayScheduleMore) {
    std::vector<int> frames;
    // Has a name so that it can schedule itself again; it is captured by reference and so must
    // outlive the pending calls.
    std::function<void()> again = [&] {
        frames.push_back(Time::frameCount());
        // A call scheduled from within a call waits for the next frame even with no delay, which
        // gives frames 1, 2 and 3 rather than three runs in one.
        if (frames.size() < 3) host->Invoke(again, 0);
    };
    host->Invoke(again, 0);
    Frames(5);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(Routines_, DelayedCallsDieWithTheirComponent) {
    int calls = 0;
    host->InvokeRepeating([&] { ++calls; }, 0, 0.1f);
    Frames(7);
    EXPECT_EQ(calls, 2);  // frames 1 and 6
    // Destroys the component alone; its object stays.
    engine.Destroy(host);
    Frames(60);
    EXPECT_EQ(calls, 2);
}

TEST_F(Routines_, FinishedCallsLetGoOfTheirCapturesAndTheirPlacesServeTheNext) {
    auto held = std::make_shared<int>(0);
    // Two calls, so that two places are free for the ones scheduled further down. Each lambda
    // holds a copy of the pointer, which makes use_count tell whether the lambda still exists.
    host->Invoke([held] { ++*held; }, 0);
    host->Invoke([held] { ++*held; }, 0);
    Frames(1);
    EXPECT_EQ(*held, 2);
    EXPECT_EQ(held.use_count(), 1);  // the ended calls no longer hold it
    EXPECT_FALSE(host->IsInvoking());

    // A repeating call and a cancelled one in the places the ended ones left: each as scheduled.
    int repeats = 0, cancelled = 0;
    host->InvokeRepeating([&] { ++repeats; }, 0, 0.05f);
    Frames(10);
    EXPECT_EQ(repeats, 4);  // frames 1, 4, 7, 10 of these ten
    host->CancelInvoke();
    host->Invoke([&] { ++cancelled; }, 0.1f);
    // Cancelled before any frame has run, so this call must not fire, nor take with it the one
    // scheduled next.
    host->CancelInvoke();
    host->Invoke([held] { ++*held; }, 0);
    Frames(10);
    EXPECT_EQ(repeats, 4);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(*held, 3);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(Routines_, InvokeRepeatingRejectsANonPositivePeriod) {
    LogCapture capture;
    // A delay of 0 is accepted, as the tests above show, but a period of 0 is refused with a
    // message and nothing is scheduled.
    host->InvokeRepeating([] {}, 0, 0);
    EXPECT_FALSE(host->IsInvoking());
    EXPECT_EQ(capture.Count("period"), 1);
}

}  // namespace
