#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include "../assets/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"
#include "platform/prefs/StoreWriter.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::StoreWriter;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A disk that holds the first write until the test lets it go, and keeps every text written.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false;
    std::vector<std::string> written;

    StoreWriter::Settings Settings() {
        return {[this](const std::string&, const std::string&, const std::string& text) {
            std::unique_lock lock(mutex);
            started = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            lock.unlock();
            // Slow enough that a Wait which does not wait would see nothing written.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock.lock();
            written.push_back(text);
            return text == "bad" ? std::string("the disk is full") : std::string();
        }};
    }
    void AwaitStart() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return started; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(StoreWriter, AHandOverNeverWaitsAndOnlyTheNewestWaitingSnapshotIsWritten) {
    HeldDisk disk;
    StoreWriter writer(disk.Settings());
    writer.SetTarget("folder", "folder/prefs.json");
    std::string text = "first";
    EXPECT_EQ(writer.Hand(text), 1u);
    disk.AwaitStart();
    // The disk is held: these return at once, and each replaces the one before.
    for (const char* later : {"second", "third", "fourth"}) {
        text = later;
        writer.Hand(text);
    }
    std::uint64_t snapshot = 0;
    std::string failure = "untouched";
    EXPECT_FALSE(writer.TakeFinished(snapshot, failure));  // nothing has finished yet
    disk.Release();
    writer.Wait();
    {
        std::lock_guard lock(disk.mutex);
        EXPECT_EQ(disk.written, (std::vector<std::string>{"first", "fourth"}));
    }
    ASSERT_TRUE(writer.TakeFinished(snapshot, failure));
    EXPECT_EQ(snapshot, 4u);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(writer.TakeFinished(snapshot, failure));  // reported once
}

TEST(StoreWriter, AFailedWriteIsReportedWithItsSnapshot) {
    HeldDisk disk;
    disk.released = true;
    StoreWriter writer(disk.Settings());
    std::string text = "bad";
    writer.Hand(text);
    writer.Wait();
    std::uint64_t snapshot = 0;
    std::string failure;
    ASSERT_TRUE(writer.TakeFinished(snapshot, failure));
    EXPECT_EQ(snapshot, 1u);
    EXPECT_EQ(failure, "the disk is full");
}

TEST(StoreWriter, DestroyingTheWriterWritesWhatWasHandedOver) {
    HeldDisk disk;
    {
        StoreWriter writer(disk.Settings());
        std::string text = "last";
        writer.Hand(text);
        disk.Release();
    }
    EXPECT_EQ(disk.written, std::vector<std::string>{"last"});
}

// A reader on another thread, as a process started after a kill would be, reads the file while
// the writer replaces it again and again: it finds the store whole every time.
TEST(StoreWriter, AReaderNeverFindsATornFile) {
    TempFolder dir;
    const std::string path = dir / "prefs.json";
    StoreWriter writer;
    writer.SetTarget(dir.path(), path);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        while (!done) {
            std::string text, why;
            if (engine::StoreFile::Read(path, text, why) != engine::StoreFile::ReadResult::Read) continue;
            std::map<std::string, PreferenceStore::Value> values;
            std::string error;
            if (!PreferenceStore::Parse(text, values, error)) ++torn;
            ++reads;
        }
    });
    std::map<std::string, PreferenceStore::Value> values;
    std::string last;
    for (int i = 0; i < 300; ++i) {
        // Sizes that grow and shrink, so a torn file would show as cut text.
        values["Coins"] = i;
        values["Name"] = std::string(static_cast<size_t>((i * 37) % 4000), 'p');
        std::string text = PreferenceStore::Serialize(values);
        last = text;
        writer.Hand(text);
        if (i % 50 == 0) writer.Wait();
    }
    writer.Wait();
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(Read(path), last);
}

class StoreOnDisk : public ::testing::Test {
protected:
    PreferenceStore& store() { return engine->Service<PreferenceStore>(); }
    std::string file() const { return dir / "prefs.json"; }
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".tmp") != std::string::npos) found.push_back(e.path().filename());
        return found;
    }
    TempFolder dir;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
};

// The writer fails on the disk itself (files may not grow past a limit): the failure reaches the
// log, the changes stay unsaved, the old file stays whole, and once the disk takes it again the
// next save writes it.
TEST_F(StoreOnDisk, AWriteTheDiskRefusesIsReportedAndTheOldFileKept) {
    store().Open(dir.path());
    store().SetInt("Coins", 1);
    ASSERT_TRUE(store().Save());
    const std::string good = Read(file());

    struct rlimit was {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails rather than kills
    struct rlimit small = was;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        engine::LogCapture log;
        store().SetString("Name", std::string(4000, 'p'));
        engine->RunFrame(1.0 / 60);
        store().WaitForWriter();
        EXPECT_TRUE(store().hasUnsavedChanges());
        EXPECT_FALSE(store().Save());
        EXPECT_EQ(log.Count("not saved"), 1) << log.Text();
        EXPECT_EQ(log.Count("cannot write a temporary file"), 1) << log.Text();
    }
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(Read(file()), good);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    engine::LogCapture log;
    EXPECT_TRUE(store().Save());
    EXPECT_EQ(log.Count("saved again"), 1) << log.Text();
    EXPECT_NE(Read(file()).find(std::string(4000, 'p')), std::string::npos);
}

// The system may end a game in the background without a word, so the frame that learns of it
// puts the store on disk before it ends.
TEST_F(StoreOnDisk, GoingToTheBackgroundWaitsForTheWriter) {
    store().Open(dir.path());
    for (int coins = 1; coins <= 3; ++coins) {
        store().SetInt("Coins", coins);
        engine->Service<engine::Input>().QueueAppPause(true);
        engine->RunFrame(1.0 / 60);
        EXPECT_FALSE(store().hasUnsavedChanges());
        EXPECT_NE(Read(file()).find("\"int\": " + std::to_string(coins)), std::string::npos) << Read(file());
        engine->Service<engine::Input>().QueueAppPause(false);
        engine->RunFrame(1.0 / 60);
    }
}

}  // namespace
