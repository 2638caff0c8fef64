/*
 * Plays named animations on numbered tracks over a small arm skeleton and checks the resulting
 * pose, the order of completions and the handling of queued entries. Time moves only through
 * Update; the pose is then rebuilt from the setup pose with the tracks applied on top. A fixture
 * shares one skeleton, pose and track set within a test and records the name of each entry that
 * completes. Expected values follow from the clip lengths: "wave" turns the arm from 0 to 90
 * degrees in one second, and "short" lasts half a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/skeleton/AnimationTracks.h"
#include "tests/skeleton/SkeletonFixture.h"

using namespace engine;
using skeleton_test::ArmSkeleton;

namespace {

class Tracks : public ::testing::Test {
public:
    // The pose and the tracks are built from data, so data must stay declared before them: members
    // are initialised in declaration order.
    Tracks() : data(ArmSkeleton()), pose(data), tracks(data) {
        tracks.Complete.Subscribe(this, &Tracks::OnComplete);
    }
    // Steps of a quarter second add up exactly, so boundaries are hit on the dot.
    void Step(int quarters) {
        // One Update per quarter rather than a single long one, so handlers run and queued entries
        // start at their own step.
        for (int i = 0; i < quarters; ++i) tracks.Update(0.25f);
        Pose();
    }
    void Pose() {
        // The reset comes first because keys are applied relative to the setup pose; without it a
        // second call would build on the last result. World transforms come last, from the
        // finished local values.
        pose.SetToSetupPose();
        tracks.Apply(pose);
        pose.UpdateWorld();
    }
    void OnComplete(TrackEntry& e) { completed.push_back(e.animationName()); }
    void ReplayOnTrackZero(TrackEntry& e) {
        // Completions on other tracks also arrive here, and must not restart track 0.
        if (e.trackIndex() != 0) return;
        ++idles;
        tracks.SetAnimation(0, "short", false);
    }
    float ArmRotation() const { return pose.bones()[1].rotation; }
    std::string Current(int track = 0) const {
        TrackEntry* e = tracks.GetCurrent(track);
        return e ? e->animationName() : "";
    }

    std::shared_ptr<SkeletonData> data;
    SkeletonPose pose;
    AnimationTracks tracks;
    std::vector<std::string> completed;
    int idles = 0;
};

TEST_F(Tracks, LinearAndSteppedKeysAndSlotSwaps) {
    struct Case {
        const char* animation;
        int quarters;
        float rotation;
    };
    // "wave" is linear, so 0.25 s gives 0.25 * 90 = 22.5. "step" holds 0 until its key at 0.5 s,
    // then jumps to 40 with nothing in between.
    for (Case c : {Case{"wave", 1, 22.5f}, Case{"wave", 3, 67.5f}, Case{"step", 1, 0}, Case{"step", 2, 40},
                   Case{"step", 3, 40}}) {
        tracks.SetAnimation(0, c.animation, false);
        Step(c.quarters);
        EXPECT_FLOAT_EQ(ArmRotation(), c.rotation) << c.animation << " after " << c.quarters;
    }
    tracks.SetAnimation(0, "lift", false);
    Step(2);
    EXPECT_FLOAT_EQ(pose.bones()[1].position.y, 2.5f);
    EXPECT_FLOAT_EQ(pose.bones()[1].position.x, 10);  // added to the setup position
    EXPECT_EQ(pose.bones()[2].scale, (Vec2{2, 2}));

    const int open = data->FindAttachment("eyesOpen"), closed = data->FindAttachment("eyesClosed");
    tracks.SetAnimation(0, "blink", true);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // Posing before the update makes the first sample time 0. The five samples fall at 0,
        // 0.25, 0.5, 0.75 and 1 s, where the loop is back at its first key; -1 is a slot showing
        // no attachment.
        Pose();
        seen.push_back(pose.slotAttachments()[2]);
        tracks.Update(0.25f);
    }
    EXPECT_EQ(seen, (std::vector<int>{open, open, closed, -1, open}));
}

TEST_F(Tracks, CompletionCountsForLoopingAndOneShotEntries) {
    tracks.SetAnimation(0, "wave", true);
    tracks.SetAnimation(1, "short", false);
    Step(12);  // three seconds
    EXPECT_EQ(std::count(completed.begin(), completed.end(), "wave"), 3);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), "short"), 1);
    EXPECT_EQ(tracks.GetCurrent(1)->completions(), 1);
    // The one-shot holds its last pose on its track and overrides the wave below it.
    EXPECT_FLOAT_EQ(ArmRotation(), 10);
    tracks.ClearTrack(1);
    // The wave is now at 3.25 s, a quarter into its fourth round, hence 22.5.
    tracks.Update(0.25f);
    Pose();
    EXPECT_FLOAT_EQ(ArmRotation(), 22.5f);

    completed.clear();
    tracks.SetAnimation(0, "wave", true);
    tracks.Update(2.5f);  // one long step crosses two loop ends
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(Tracks, SetReplacesTheTrackAndAddQueuesBehindIt) {
    tracks.SetAnimation(0, "wave", false);
    tracks.AddAnimation(0, "step", false, 0.5f);
    tracks.AddAnimation(0, "short", false, 0);
    Step(4);
    EXPECT_EQ(Current(), "wave");      // finished, holding its end during the delay
    EXPECT_FLOAT_EQ(ArmRotation(), 90);
    // The wave ended at 1 s and the delay of 0.5 s runs from that end, so "step" takes over at 1.5
    // s.
    Step(2);
    EXPECT_EQ(Current(), "step");
    Step(4);
    EXPECT_EQ(Current(), "short");
    EXPECT_EQ(completed, (std::vector<std::string>{"wave", "step"}));

    // Replacing cuts the current entry short without a completion and drops the queue.
    tracks.SetAnimation(0, "wave", false);
    tracks.AddAnimation(0, "step", false, 0);
    Step(1);
    tracks.SetAnimation(0, "lift", false);
    // Two seconds would be enough for the queued "step" to show up, had it survived the
    // replacement.
    Step(8);
    EXPECT_EQ(Current(), "lift");
    EXPECT_EQ(completed, (std::vector<std::string>{"wave", "step", "lift"}));
}

TEST_F(Tracks, QueueBehindALoopAndOnAnEmptyTrack) {
    tracks.SetAnimation(0, "wave", true);
    tracks.AddAnimation(0, "short", false, 0);
    Step(20);
    EXPECT_EQ(Current(), "wave");  // a loop holds its track

    // Setting the track again also drops the "short" still waiting behind the first loop.
    tracks.SetAnimation(0, "wave", true);
    tracks.AddAnimation(0, "short", false, 1.5f);
    // 1.5 s is halfway through the second round: with a delay given, the switch does not wait for
    // the loop to end.
    Step(6);
    EXPECT_EQ(Current(), "short");

    tracks.AddAnimation(2, "step", false, 0.5f);
    Step(1);
    // On an empty track the queued entry is current at once, but not started until its delay has
    // passed.
    EXPECT_FALSE(tracks.GetCurrent(2)->started());
    Step(3);  // started at 0.5 s, now 0.5 s in
    EXPECT_FLOAT_EQ(ArmRotation(), 40);
}

TEST_F(Tracks, SpeedFactorScalesEveryTrack) {
    // Four quarters at factor 4 are 4 s of animation, one completion per step. Factor 0 then
    // freezes the tracks, so the count stays at 4.
    tracks.timeScale = 4;
    tracks.SetAnimation(0, "wave", true);
    Step(4);
    EXPECT_EQ(completed.size(), 4u);
    tracks.timeScale = 0;
    Step(4);
    EXPECT_EQ(completed.size(), 4u);
}

TEST_F(Tracks, HandlerMayReplayTheTrackItWasToldAbout) {
    // The penguin's pattern: every completion sets the idle again, not looping.
    tracks.Complete.Subscribe(this, &Tracks::ReplayOnTrackZero);
    tracks.SetAnimation(0, "short", false);
    // Two seconds hold four runs of half a second, each started from inside the completion of the
    // one before.
    Step(8);
    EXPECT_EQ(idles, 4);
    EXPECT_EQ(Current(), "short");

    int walks = 0;
    TrackEntry* jump = tracks.SetAnimation(1, "short", false);
    // The handler replaces the very entry it is called for, and hangs its own handler on the
    // replacement. The jump ends after two quarters, the wave four quarters later, so walks
    // reaches 1 shows the new entry was neither skipped nor ended early.
    jump->onComplete = [&](TrackEntry&) { tracks.SetAnimation(1, "wave", true)->onComplete = [&](TrackEntry&) { ++walks; }; };
    Step(2);
    EXPECT_EQ(Current(1), "wave");
    Step(4);
    EXPECT_EQ(walks, 1);
}

TEST_F(Tracks, EntriesStayPutWhileALongQueueOutgrowsThePool) {
    // Entries come from blocks that grow; one handed out earlier must not move when more come.
    std::vector<TrackEntry*> queued;
    std::vector<int> ran;
    const char* names[] = {"short", "step", "wave"};
    for (int i = 0; i < 12; ++i) {
        TrackEntry* e = i == 0 ? tracks.SetAnimation(0, names[0], false) : tracks.AddAnimation(0, names[i % 3], false, 0);
        ASSERT_NE(e, nullptr);
        e->onComplete = [&ran, i](TrackEntry&) { ran.push_back(i); };
        queued.push_back(e);
    }
    // Read before any time passes, while all twelve entries are still on the track; a moved entry
    // would show a wrong name here.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(queued[static_cast<size_t>(i)]->animationName(), names[i % 3]) << i;
    Step(200);
    std::vector<int> all(12);
    for (int i = 0; i < 12; ++i) all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(ran, all);  // each handler once, in queue order
    // The track plays again from entries given back.
    EXPECT_NE(tracks.SetAnimation(0, "wave", true), nullptr);
    Step(4);
    EXPECT_EQ(Current(), "wave");
}

TEST_F(Tracks, UnknownNameIsReportedOnceAndLeavesTheTrack) {
    LogCapture log;
    tracks.SetAnimation(0, "wave", true);
    EXPECT_EQ(tracks.SetAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(tracks.AddAnimation(0, "dance", false, 0), nullptr);
    EXPECT_EQ(tracks.SetAnimation(1, "dance", true), nullptr);
    EXPECT_EQ(Current(), "wave");
    EXPECT_EQ(tracks.GetCurrent(1), nullptr);
    // Three failed calls, on two tracks, leave a single report of the name.
    EXPECT_EQ(log.Count("no animation \"dance\""), 1);

    EXPECT_EQ(tracks.SetAnimation(-1, "wave", true), nullptr);
    // The cast selects the form that takes an animation pointer instead of a name.
    EXPECT_EQ(tracks.SetAnimation(0, static_cast<const Animation*>(nullptr), true), nullptr);
    EXPECT_EQ(Current(), "wave");
    EXPECT_EQ(log.Count("track -1"), 1);
    EXPECT_EQ(log.Count("empty animation reference"), 1);
}

}  // namespace
