#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../assets/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PrefsTest : public ::testing::Test {
protected:
    PreferenceStore& store() { return engine->Service<PreferenceStore>(); }
    std::string file() const { return dir / "prefs.json"; }
    void Frame() { engine->RunFrame(1.0 / 60); }
    // A new engine over the same folder, as the next launch.
    void Relaunch() {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        store().Open(dir.path());
    }

    TempFolder dir;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
};

TEST_F(PrefsTest, TypedValuesWithDefaultsAndCaseSensitiveKeys) {
    PreferenceStore& s = store();
    EXPECT_EQ(s.GetInt("HighScore"), 0);
    EXPECT_EQ(s.GetInt("Level", 1), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume", 1), 1);
    EXPECT_EQ(s.GetString("Language"), "");
    s.SetInt("Coins", 12);
    s.SetFloat("SFXVolume", 0.25f);
    s.SetString("lang", "ar");
    s.SetString("Lang", "en");
    EXPECT_EQ(s.GetInt("Coins"), 12);
    EXPECT_FLOAT_EQ(s.GetFloat("SFXVolume"), 0.25f);
    EXPECT_EQ(s.GetString("lang"), "ar");
    EXPECT_EQ(s.GetString("Lang"), "en");
    EXPECT_FALSE(s.HasKey("coins"));
    // Another type under the key reads as the default.
    EXPECT_EQ(s.GetInt("SFXVolume", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("Coins", -1), -1);
    EXPECT_EQ(s.GetString("Coins", "none"), "none");
    s.SetFloat("Coins", 3);  // a key takes the type of its latest write
    EXPECT_FLOAT_EQ(s.GetFloat("Coins"), 3);
    s.DeleteKey("Lang");
    EXPECT_FALSE(s.HasKey("Lang"));
    EXPECT_TRUE(s.HasKey("lang"));
    s.DeleteAll();
    EXPECT_TRUE(s.values().empty());

    engine::PlayerPrefs::SetInt("Story", 1);
    EXPECT_TRUE(s.HasKey("Story"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Story"));
}

TEST_F(PrefsTest, AChangeIsWrittenAtTheEndOfItsFrameAndKeepsItsType) {
    store().Open(dir.path());
    Frame();
    EXPECT_FALSE(fs::exists(file()));  // nothing changed, nothing written
    store().SetInt("Three", 3);
    store().SetFloat("ThreeF", 3);
    store().SetFloat("Volume", 0.7f);
    store().SetString("Skins", "100");
    store().SetString("Name", "Pingu \"the\" penguin");
    EXPECT_FALSE(fs::exists(file()));
    Frame();
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_NE(Read(file()).find("0.7"), std::string::npos) << Read(file());

    Relaunch();
    EXPECT_EQ(store().GetInt("Three", -1), 3);
    EXPECT_FLOAT_EQ(store().GetFloat("Three", -1), -1);
    EXPECT_FLOAT_EQ(store().GetFloat("ThreeF", -1), 3);
    EXPECT_EQ(store().GetInt("ThreeF", -1), -1);
    EXPECT_EQ(store().GetFloat("Volume"), 0.7f);
    EXPECT_EQ(store().GetString("Skins"), "100");
    EXPECT_EQ(store().GetString("Name"), "Pingu \"the\" penguin");
}

TEST_F(PrefsTest, ShutdownWritesWhatTheLastFrameDidNot) {
    store().Open(dir.path());
    store().SetInt("Coins", 5);
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 5);
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideUnderANewNameAndTheStoreStartsEmpty) {
    const char* damaged[] = {
        "",
        "{ not json",
        "[1, 2]",
        R"({"Coins": 5})",
        R"({"Coins": {"int": "five"}})",
        R"({"Coins": {"int": 2.5}})",
        R"({"Coins": {"int": 5000000000}})",
        R"({"Volume": {"float": "loud"}})",
        R"({"Name": {"string": 7}})",
        R"({"Coins": {"long": 5}})",
        R"({"Coins": {"int": 1, "float": 2}})",
    };
    int n = 0;
    for (const char* text : damaged) {
        ++n;
        dir.Write("prefs.json", text);
        engine::LogCapture log;
        Relaunch();
        std::string aside = file() + ".damaged-" + std::to_string(n);
        EXPECT_TRUE(store().values().empty()) << text;
        EXPECT_FALSE(fs::exists(file())) << text;
        ASSERT_TRUE(fs::exists(aside)) << text;
        EXPECT_EQ(Read(aside), text);  // earlier ones are never written over
        EXPECT_EQ(log.Count("\n"), 1) << log.Text();
        EXPECT_EQ(log.Count(file() + " is damaged"), 1) << log.Text();
        EXPECT_EQ(log.Count(aside), 1) << log.Text();
    }
    // The store works on from defaults.
    store().SetInt("Coins", 1);
    Frame();
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 1);
}

TEST_F(PrefsTest, AnInterruptedOrFailedWriteLeavesTheOldFileWhole) {
    store().Open(dir.path());
    store().SetInt("Coins", 1);
    Frame();
    const std::string good = Read(file());

    // A crash left a half-written temporary file behind: it is not read, and the next write
    // replaces it.
    dir.Write("prefs.json.tmp", "{\"Coins\": {\"int\": 99");
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 1);
    store().SetInt("Coins", 2);
    Frame();
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));

    // The temporary file cannot be made (a folder sits on its name): the write fails, is
    // logged, the old file stays, and the next change tries again.
    const std::string before = Read(file());
    fs::create_directories(dir / "prefs.json.tmp/blocker");
    {
        engine::LogCapture log;
        store().SetInt("Coins", 3);
        Frame();
        Frame();  // not retried on every frame
        EXPECT_EQ(log.Count("not saved"), 1) << log.Text();
        EXPECT_EQ(Read(file()), before);
        EXPECT_TRUE(store().hasUnsavedChanges());
    }
    fs::remove_all(dir / "prefs.json.tmp");
    store().SetInt("Level", 2);
    Frame();
    EXPECT_FALSE(store().hasUnsavedChanges());
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 3);
    EXPECT_EQ(store().GetInt("Level"), 2);
    EXPECT_NE(good, before);
}

TEST_F(PrefsTest, AFolderThatCannotBeCreatedIsLoggedNotFatal) {
    dir.Write("file", "x");
    store().Open(dir / "file/sub");
    engine::LogCapture log;
    store().SetInt("Coins", 1);
    Frame();
    EXPECT_EQ(log.Count("not saved"), 1) << log.Text();
    EXPECT_EQ(store().GetInt("Coins"), 1);
}

}  // namespace
