/*
 * Runs operations with a known number of steps and checks when their progress, completion and
 * callbacks show. A started operation is stepped by the engine once per frame, and its callbacks
 * wait for the end of the frame in which it completes. Once that has happened, a new subscriber is
 * called straight away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Engine.h"
#include "platform/time/AsyncOperation.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// Done after a given number of steps; its progress climbs evenly.
class Steps : public AsyncOperation {
public:
    explicit Steps(int n) : n_(n) {}
    int stepped = 0;
    void Finish() { Complete(); }

protected:
    void Step() override {
        ++stepped;
        // With n_ at 4 the steps report 0.25, 0.5, 0.75 and 1.
        SetProgress(float(stepped) / float(n_));
        if (stepped >= n_) Complete();
    }

private:
    int n_;
};

TEST(AsyncOperations, StepsOncePerFrameThenRunsCallbacksOnceInOrder) {
    Engine engine;
    auto op = AsyncOperations::Start(std::make_shared<Steps>(4));
    std::vector<std::string> log;
    op->OnCompleted([&] { log.push_back("a@" + std::to_string(Time::frameCount())); });
    op->OnCompleted([&](AsyncOperation& o) { log.push_back("b:" + std::to_string(o.progress())); });
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.75f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(log.empty());
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(log, (std::vector<std::string>{"a@4", "b:1.000000"}));
    // Three frames past the end show that neither the steps nor the callbacks happen again.
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(op->stepped, 4);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(engine.Service<AsyncOperations>().runningCount(), 0u);

    // Too late to wait for the end of a frame: a late subscriber is called at once.
    op->OnCompleted([&] { log.push_back("late"); });
    EXPECT_EQ(log.back(), "late");
}

TEST(AsyncOperations, CompletedElsewhereStillReportsAtTheEndOfTheFrame) {
    Engine engine;
    auto op = std::make_shared<Steps>(100);  // never started through the service
    int calls = 0;
    op->OnCompleted([&] { ++calls; });
    op->Finish();
    // The operation is already complete here, but its callback is held back until a frame runs.
    EXPECT_EQ(calls, 0);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->stepped, 0);
}

}  // namespace
