// The outbox both leaderboard clients keep their runs in: a run held until the player answers,
// runs posted in the order they finished, what each answer does to the run's file, a refusal
// shown once even across a restart, and a damaged file set aside rather than lost or blocking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/RunOutbox.h"

namespace {

namespace fs = std::filesystem;
using Kind = RunOutbox::Result::Kind;

class RunOutboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("ps-outbox-test-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder() const { return folder_.string(); }
    int Count(const std::string& prefix, const std::string& suffix = ".json") const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder_, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        }
        return n;
    }

    fs::path folder_;
};

TEST_F(RunOutboxTest, ARunFinishedBeforeTheAnswerIsHeldThenSentUnderTheChosenName) {
    int writes = 0;
    RunOutbox outbox(folder(), [&writes] { ++writes; });
    EXPECT_EQ(outbox.RunFinished("first", false, "", "Ignored"), RunOutbox::Took::Held);
    EXPECT_EQ(outbox.RunFinished("second", true, "", "Ignored"), RunOutbox::Took::Held);  // the latest is kept
    EXPECT_TRUE(outbox.HasHeld());
    EXPECT_FALSE(outbox.HasWaiting());
    EXPECT_GE(writes, 2);

    // The game closed and opened again before the player answered: the run is still there.
    RunOutbox later(folder());
    ASSERT_TRUE(later.SendHeld("Penguin 4821"));
    EXPECT_FALSE(later.HasHeld());
    const auto run = later.Next();
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->daily);
    EXPECT_NE(run->body.find("\"record\":\"second\""), std::string::npos) << run->body;
    EXPECT_NE(run->body.find("\"name\":\"Penguin 4821\""), std::string::npos) << run->body;
    EXPECT_FALSE(later.SendHeld("Penguin 4821"));  // nothing held twice

    EXPECT_EQ(later.RunFinished("third", false, "no", "Penguin 4821"), RunOutbox::Took::Dropped);
    EXPECT_EQ(later.RunFinished("third", false, "yes", "bad/name"), RunOutbox::Took::Dropped);
    EXPECT_FALSE(later.HasHeld());
    EXPECT_EQ(Count("run-"), 1);
}

TEST_F(RunOutboxTest, EachAnswerDecidesWhatBecomesOfTheRun) {
    struct Case {
        int status;
        std::string body;
        Kind kind;
        int waiting, refused;  // files left afterwards
        int place;
        std::string reason;
    };
    const Case cases[] = {
        {201, R"({"id": 9, "score": 41, "place": 3})", Kind::Counted, 0, 0, 3, ""},
        {201, R"({"place": "first"})", Kind::Counted, 0, 0, 0, ""},  // counted, though the place is not readable
        {0, "", Kind::Wait, 1, 0, 0, ""},
        {503, R"({"error": "the replay queue is full"})", Kind::Wait, 1, 0, 0, ""},
        {429, "", Kind::Wait, 1, 0, 0, ""},
        {408, "", Kind::Wait, 1, 0, 0, ""},
        {422, R"({"error": "line 4: a tap after the run ended\u0007"})", Kind::Refused, 0, 1, 0, "line 4: a tap after the run ended"},
        {400, "<html>no</html>", Kind::Refused, 0, 1, 0, "the server answered 400"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder_);
        RunOutbox outbox(folder());
        ASSERT_TRUE(outbox.Queue("record", false, "Tester"));
        const auto run = outbox.Next();
        ASSERT_TRUE(run);
        const RunOutbox::Result r = outbox.Answered(*run, c.status, c.body);
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.place, c.place);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(Count("run-"), c.waiting);
        EXPECT_EQ(Count("refused-"), c.refused);
        EXPECT_EQ(outbox.HasWaiting(), c.waiting > 0);
    }
}

TEST_F(RunOutboxTest, RunsGoInTheOrderTheyFinished) {
    RunOutbox outbox(folder());
    for (const char* record : {"one", "two", "three"}) ASSERT_TRUE(outbox.Queue(record, false, "Tester"));
    std::string order, after;
    while (const auto run = outbox.Next(after)) {
        after = run->file;
        order += run->body.substr(run->body.find("\"record\":") + 10, 3) + " ";
    }
    EXPECT_EQ(order, "one two thr ");
}

TEST_F(RunOutboxTest, ARefusalIsShownOnceAcrossARestartAndNeverSentAgain) {
    {
        RunOutbox outbox(folder());
        ASSERT_TRUE(outbox.Queue("record", false, "Tester"));
        const auto run = outbox.Next();
        ASSERT_TRUE(run);
        ASSERT_EQ(outbox.Answered(*run, 422, R"({"error": "Level 0 is out of range"})").kind, Kind::Refused);
    }
    {
        // The game closed before the records page opened: the next start shows it.
        RunOutbox outbox(folder());
        EXPECT_EQ(outbox.UnshownRefusal(), "Level 0 is out of range");
        EXPECT_FALSE(outbox.Next());
        outbox.MarkRefusalsShown();
        EXPECT_EQ(outbox.UnshownRefusal(), "");
    }
    RunOutbox outbox(folder());
    EXPECT_EQ(outbox.UnshownRefusal(), "");
    EXPECT_FALSE(outbox.HasWaiting());
    EXPECT_EQ(Count("refused-"), 1);  // kept with its reason
}

TEST_F(RunOutboxTest, ADamagedFileIsNamedAndSetAsideAndTheRestStillGo) {
    RunOutbox outbox(folder());
    ASSERT_TRUE(outbox.Queue("good", false, "Tester"));
    // Sorts first: a folder where a run's file should be, and a file far over any body's size.
    fs::create_directories(folder_ / "run-000000000000000-0000.json");
    {
        std::ofstream big(folder_ / "run-000000000000000-0001.json");
        big << std::string(600 * 1024, 'x');
    }
    const auto run = outbox.Next();
    ASSERT_TRUE(run);
    EXPECT_NE(run->body.find("\"record\":\"good\""), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_ / "run-000000000000000-0000.json.unreadable"));
    EXPECT_EQ(fs::file_size(folder_ / "run-000000000000000-0001.json.unreadable"), 600u * 1024);  // whole, not lost
    EXPECT_EQ(Count("run-"), 1);

    // A held run that is not one is set aside too, and nothing is queued for it.
    {
        std::ofstream held(folder_ / "held.json");
        held << "{\"record\": 12";
    }
    EXPECT_FALSE(outbox.SendHeld("Tester"));
    EXPECT_TRUE(fs::exists(folder_ / "held.json.unreadable"));
    EXPECT_EQ(Count("run-"), 1);
}

TEST(RetryScheduleTest, WaitsDoubleFromTwoSecondsToAMinuteAndStartOverOnSuccess) {
    RetrySchedule retry;
    std::string waits;
    for (int i = 0; i < 7; ++i) waits += std::to_string(static_cast<int>(retry.Failed())) + " ";
    EXPECT_EQ(waits, "2 4 8 16 32 60 60 ");
    retry.Succeeded();
    EXPECT_EQ(retry.Failed(), 2);
}

}  // namespace
