/*
 * Tests PreferenceStore against real files in a temporary folder: typed values, the JSON text it
 * writes and parses, and what happens when the file is damaged, unreachable, too large or owned by
 * another instance. Most tests follow one path: open the store on the folder, change values, run a
 * frame and wait for the writer, then inspect prefs.json or build a new engine over the same
 * folder and read the values back. Log captures start just before the step whose messages are
 * counted. Several loops rely on files left by earlier rounds, so the order of steps inside them
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../assets/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"
#include "platform/text/Utf8.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// Binary mode keeps every byte, NULs included, so texts can be compared exactly. A file that
// cannot be opened gives an empty string, which is why tests check for existence separately.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shortest %g text that reads back as f: how the store has always chosen a float's digits.
std::string ShortestFloatText(float f) {
    char buf[32];
    // Nine significant digits bring back any finite float, so the loop ends with a faithful text.
    // 0.7f stops at precision 1 with "0.7"; 16777216 needs 8, because 7 digits give 1.677722e+07,
    // another float.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

class PrefsTest : public ::testing::Test {
protected:
    // Fetched from the engine on each call because Relaunch destroys the engine; a reference held
    // across it would dangle.
    PreferenceStore& store() { return engine->Service<PreferenceStore>(); }
    std::string file() const { return dir / "prefs.json"; }
    // A frame, then the writer given time to finish what the frame handed it.
    void Frame() {
        engine->RunFrame(1.0 / 60);
        // The file is written by a separate writer, so without this wait a check right after the
        // frame could still see the old file.
        store().WaitForWriter();
    }
    // Temporary files of the store left in the folder.
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> found;
        // Matches ".tmp" anywhere in the name, so both prefs.json.tmp and names with a suffix such
        // as prefs.json.tmp-a1B2c3 are found.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".tmp") != std::string::npos) found.push_back(e.path().filename());
        return found;
    }
    // A new engine over the same folder, as the next launch.
    void Relaunch() {
        // Reset first, so the old engine writes what is pending and lets go of the folder before
        // its successor exists. Plain assignment would build the new engine while the old one
        // still lives.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        store().Open(dir.path());
    }

    // Declared before the engine and so destroyed after it: the write at shutdown still finds its
    // folder.
    TempFolder dir;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
};

// The folder is never opened here, so these checks are about the values held in memory.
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
    // No conversion between number types: the stored int 12 is not handed out as 12.0. The default
    // -1 differs from both the stored value and the built-in 0, so the result shows which one came
    // back.
    EXPECT_FLOAT_EQ(s.GetFloat("Coins", -1), -1);
    EXPECT_EQ(s.GetString("Coins", "none"), "none");
    s.SetFloat("Coins", 3);  // a key takes the type of its latest write
    EXPECT_FLOAT_EQ(s.GetFloat("Coins"), 3);
    s.DeleteKey("Lang");
    EXPECT_FALSE(s.HasKey("Lang"));
    EXPECT_TRUE(s.HasKey("lang"));
    s.DeleteAll();
    EXPECT_TRUE(s.values().empty());

    // The static calls work on the same store as the engine's service: a key set through one is
    // seen through the other.
    engine::PlayerPrefs::SetInt("Story", 1);
    EXPECT_TRUE(s.HasKey("Story"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Story"));
}

TEST_F(PrefsTest, AChangeIsWrittenAtTheEndOfItsFrameAndKeepsItsType) {
    store().Open(dir.path());
    Frame();
    EXPECT_FALSE(fs::exists(file()));  // nothing changed, nothing written
    store().SetInt("Three", 3);
    // A whole float beside an int of the same value. The type name saved with each value, as in
    // {"int": 3}, is what keeps them apart after the relaunch.
    store().SetFloat("ThreeF", 3);
    store().SetFloat("Volume", 0.7f);
    store().SetString("Skins", "100");
    store().SetString("Name", "Pingu \"the\" penguin");
    EXPECT_FALSE(fs::exists(file()));
    Frame();
    ASSERT_TRUE(fs::exists(file()));
    // 0.7f is really about 0.699999988, so finding "0.7" shows that the short digits were written
    // rather than the widened value.
    EXPECT_NE(Read(file()).find("0.7"), std::string::npos) << Read(file());

    Relaunch();
    EXPECT_EQ(store().GetInt("Three", -1), 3);
    EXPECT_FLOAT_EQ(store().GetFloat("Three", -1), -1);
    EXPECT_FLOAT_EQ(store().GetFloat("ThreeF", -1), 3);
    EXPECT_EQ(store().GetInt("ThreeF", -1), -1);
    // Compared without tolerance: the short text must give back the very same float.
    EXPECT_EQ(store().GetFloat("Volume"), 0.7f);
    EXPECT_EQ(store().GetString("Skins"), "100");
    EXPECT_EQ(store().GetString("Name"), "Pingu \"the\" penguin");
}

TEST_F(PrefsTest, ShutdownWritesWhatTheLastFrameDidNot) {
    store().Open(dir.path());
    store().SetInt("Coins", 5);
    // No frame runs after the change, so only the shutdown inside Relaunch can have written it.
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 5);
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideUnderANewNameAndTheStoreStartsEmpty) {
    using namespace std::string_literals;
    // One bad entry condemns the whole file; nothing is salvaged. An empty file counts as damage
    // too, not as a first start. The numbers sit outside their type: 5000000000 is above the int
    // limit 2147483647, and 3.5e38 is above the largest float, about 3.4028235e38.
    const std::string damaged[] = {
        "",
        "{ not json",
        "[1, 2]",
        R"({"Coins": 5})",
        R"({"Coins": {"int": "five"}})",
        R"({"Coins": {"int": 2.5}})",
        R"({"Coins": {"int": 5000000000}})",
        R"({"Volume": {"float": "loud"}})",
        R"({"Volume": {"float": 3.5e38}})",
        R"({"Name": {"string": 7}})",
        R"({"Coins": {"long": 5}})",
        R"({"Coins": {"int": 1, "float": 2}})",
        // Bytes after a NUL would be lost with the next write.
        "{\"Coins\": {\"int\": 5}}\0{\"Fish\": {\"int\": 7}}"s,
        "{\"Co\0ins\": {\"int\": 5}}"s,
        // Only one of the two could be kept.
        R"({"Coins": {"int": 5}, "Coins": {"int": 6}})",
    };
    int n = 0;
    for (const std::string& text : damaged) {
        ++n;
        // The engine of the previous round is still open here. It has no unsaved changes, so its
        // shutdown in Relaunch does not write over this text.
        dir.Write("prefs.json", text);
        engine::LogCapture log;
        Relaunch();
        // Files set aside earlier stay in the folder and the suffix counts on past them: the third
        // text ends up in prefs.json.damaged-3.
        std::string aside = file() + ".damaged-" + std::to_string(n);
        EXPECT_TRUE(store().values().empty()) << text;
        EXPECT_FALSE(fs::exists(file())) << text;
        ASSERT_TRUE(fs::exists(aside)) << text;
        EXPECT_EQ(Read(aside), text);  // earlier ones are never written over
        // One newline means one log line in total; the next two checks say that it names both the
        // damaged file and its new place.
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

TEST_F(PrefsTest, WhatIsNotARegularFileIsKeptAsideWithoutBeingRead) {
    // plant creates the odd thing at the store's path, reason is a text the log line must contain,
    // and what labels a failed check.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> plant;
        const char* reason;
    };
    // Opening the FIFO would block and reading /dev/zero would never end, so a store that opened
    // the path before looking at its kind would hang the test.
    const Case cases[] = {
        {"a FIFO (opening one waits for a writer)", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a link"},
        {"a link to a good store", [this](const std::string& p) {
             dir.Write("elsewhere.json", R"({"Coins": {"int": 5}})");
             fs::create_symlink(dir / "elsewhere.json", p);
         }, "a link"},
        {"a link to itself", [](const std::string& p) { fs::create_symlink(p, p); }, "a link"},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "a folder"},
        {"a file over the size cap", [](const std::string& p) {
             std::ofstream(p) << "{}";
             // Growing the file by a resize puts it one byte over the cap without writing that
             // much data.
             fs::resize_file(p, engine::StoreFile::kMaxBytes + 1);
         }, "larger than"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // Needs the store's name to be free, which the removal at the end of each round provides.
        c.plant(file());
        engine::LogCapture log;
        Relaunch();
        EXPECT_TRUE(store().values().empty()) << c.what;
        EXPECT_EQ(log.Count("\n"), 1) << c.what << ": " << log.Text();
        EXPECT_EQ(log.Count(c.reason), 1) << c.what << ": " << log.Text();
        // exists follows links and says false for one whose target is missing, so the link itself
        // has to be asked about as well.
        EXPECT_FALSE(fs::exists(file()) || fs::is_symlink(file())) << c.what;
        std::string aside = file() + ".damaged-" + std::to_string(n);
        // symlink_status looks at the link, not its target. The link to itself, once renamed,
        // points to a name that is now gone, and a plain exists would call it missing.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << c.what;
        // Writes go on into a fresh regular file.
        store().SetInt("Coins", n);
        Frame();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file()))) << c.what;
        // Frees the name for the next plant, since mkfifo and create_symlink fail on a name
        // already taken.
        fs::remove(file());
    }
    // Only the link was moved aside; the store it pointed to keeps its content through the later
    // writes.
    EXPECT_EQ(Read(dir / "elsewhere.json"), R"({"Coins": {"int": 5}})");
}

TEST_F(PrefsTest, AStoreThatCannotBeReachedIsDamageNotAFirstStart) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    dir.Write("locked/prefs.json", R"({"Coins": {"int": 5}})");
    // Without access to the folder the store cannot tell whether a file is there. Taking that for
    // a first start would let the next save replace the 5 coins.
    fs::permissions(dir / "locked", fs::perms::none);
    engine::LogCapture log;
    store().Open(dir / "locked");
    // Restored before the checks, so the file can be read again and the refused Save below comes
    // from what the store remembers, not from the permissions.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(log.Count("is damaged"), 1) << log.Text();
    // It could not be moved aside either, so it is never written over.
    store().SetInt("Coins", 1);
    EXPECT_FALSE(store().Save());
    EXPECT_EQ(Read(dir / "locked/prefs.json"), R"({"Coins": {"int": 5}})");
}

TEST_F(PrefsTest, EveryValueThatCanBeWrittenReadsBackExactly) {
    // Every code point from U+0000 up, except the surrogates D800 to DFFF, which have no valid
    // UTF-8 form.
    std::string everyCodePoint;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) engine::Utf8::Append(everyCodePoint, c);
    // Limits and oddities of each type. The literal 16777217.0f already becomes 16777216, as a
    // float has 24 significant bits. The string with a NUL passes its length 3, or it would end
    // after "a".
    const std::map<std::string, PreferenceStore::Value> values = {
        {"FloatMax", std::numeric_limits<float>::max()},
        {"FloatLowest", std::numeric_limits<float>::lowest()},
        {"FloatMin", std::numeric_limits<float>::min()},
        {"FloatDenormMin", std::numeric_limits<float>::denorm_min()},
        {"FloatNegDenormMin", -std::numeric_limits<float>::denorm_min()},
        {"FloatNegZero", -0.0f},
        {"FloatTenth", 0.1f},
        {"FloatAwkward", 16777217.0f},
        {"IntMax", std::numeric_limits<int>::max()},
        {"IntMin", std::numeric_limits<int>::min()},
        {"Empty", std::string()},
        {"Long", std::string(1 << 20, 'x')},
        {"EveryCodePoint", everyCodePoint},
        {"Nul", std::string("a\0b", 3)},
        {"", std::string("an empty key")},
        {"Key \"with\" \\ \n odd \x01 bytes", 1},
    };
    store().Open(dir.path());
    for (const auto& [key, value] : values) {
        // A value holds exactly one type, so just one of the three pointers is non-null and one
        // setter runs.
        if (auto* i = std::get_if<int>(&value)) store().SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) store().SetFloat(key, *f);
        if (auto* t = std::get_if<std::string>(&value)) store().SetString(key, *t);
    }
    Frame();
    engine::LogCapture log;
    Relaunch();
    // Silence here means that none of these values was taken for damage or altered with a warning.
    EXPECT_EQ(log.Text(), "");
    // Equal sizes rule out extra keys, and the loop below rules out missing ones.
    ASSERT_EQ(store().values().size(), values.size());
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(store().HasKey(key)) << key;
        const PreferenceStore::Value& back = store().values().at(key);
        // The type is settled before std::get, which throws when the variant holds another one.
        ASSERT_EQ(back.index(), value.index()) << key;
        if (auto* f = std::get_if<float>(&value)) {
            float g = std::get<float>(back);
            // Compares bytes because == calls -0.0f and 0.0f equal, which would hide a lost sign.
            EXPECT_EQ(std::memcmp(f, &g, sizeof g), 0) << key << ": " << *f << " came back as " << g;
        } else {
            EXPECT_TRUE(back == value) << key;
        }
    }
}

// The store writes its text by hand; it must stay the text the JSON library prints (a float may
// take fewer digits), so files written before and after read and compare the same.
TEST(PrefsText, SerializedTextIsWhatTheJsonLibraryPrints) {
    std::map<std::string, PreferenceStore::Value> values = {
        {"Coins", 1234}, {"IntMin", std::numeric_limits<int>::min()}, {"Zero", 0.0f}, {"NegZero", -0.0f},
        {"Name", std::string("Pen \"gu\" \\ in\n\t\x01\x1f\x7f \xc3\xa9 \xf0\x9f\x90\xa7")},
        {"Key \"odd\" \x02", std::string()},
    };
    // Includes values on both sides of where the text changes from plain digits to an exponent,
    // such as 0.0001f and 1e-5f, and the ends of the float range.
    const float floats[] = {0.7f, 1.0f, -1.5f, 100.0f, 16777217.0f, 1e15f, 1e16f, 1.5e17f, 1e20f, 0.001f, 0.0001f,
                            0.00012f, 1e-5f, 3.25e-7f, 123456.789f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()};
    // Builds the expected document. Each float goes through its shortest text into a double;
    // widening 0.7f directly would make the library print a long 0.69999998... instead of 0.7.
    auto jsonOf = [](const std::map<std::string, PreferenceStore::Value>& vs) {
        // The library's default object sorts its keys as std::map does, so both texts list the
        // entries in the same order, with F10 before F2.
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, value] : vs) {
            if (auto* i = std::get_if<int>(&value))
                doc[key] = {{"int", *i}};
            else if (auto* f = std::get_if<float>(&value))
                doc[key] = {{"float", std::strtod(ShortestFloatText(*f).c_str(), nullptr)}};
            else
                doc[key] = {{"string", std::get<std::string>(value)}};
        }
        return doc;
    };
    int n = 0;
    // n goes on counting in the later loop, so the 19 floats here take F0 to F18 and the next ones
    // start at F19 instead of replacing them.
    for (float f : floats) values["F" + std::to_string(n++)] = f;
    EXPECT_EQ(PreferenceStore::Serialize(values), jsonOf(values).dump(2) + "\n");
    EXPECT_EQ(PreferenceStore::Serialize({}), "{}\n");

    // A spread of bit patterns over every exponent. The library's digits are not always the
    // shortest (8.460855399999999e+19 for 8.4608554e+19), so these compare as numbers.
    for (uint32_t bits = 0x00012345u; bits < 0x7f800000u; bits += 0x00fedcbau) {
        float f;
        // Copies the bits into a float unchanged. The patterns stay below 0x7f800000, which is
        // infinity, so each is a positive finite number that JSON can hold.
        std::memcpy(&f, &bits, sizeof f);
        values["F" + std::to_string(n++)] = f;
    }
    EXPECT_EQ(nlohmann::json::parse(PreferenceStore::Serialize(values)), jsonOf(values));

    // Starts with text in it to show that SerializeInto replaces the buffer's content rather than
    // appending.
    std::string reused = "left over from before";
    PreferenceStore::SerializeInto(values, reused);
    EXPECT_EQ(reused, PreferenceStore::Serialize(values));
}

TEST_F(PrefsTest, AStoreTooLargeToReadBackIsNotWritten) {
    store().Open(dir.path());
    store().SetInt("Coins", 7);
    Frame();
    const std::string good = Read(file());
    engine::LogCapture log;
    // The value alone is as long as the cap, so the key, quotes and braces around it push the text
    // over.
    store().SetString("Huge", std::string(engine::StoreFile::kMaxBytes, 'x'));
    Frame();
    EXPECT_EQ(log.Count("more than the"), 1) << log.Text();
    EXPECT_EQ(Read(file()), good);
    store().DeleteKey("Huge");
    // With the large value gone the text fits again, and the refusal before does not stop this
    // write.
    Frame();
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 7);
    EXPECT_FALSE(store().HasKey("Huge"));
}

TEST_F(PrefsTest, FloatsAreReadUpToWhereTheyRoundToTheLargestFloat) {
    // The largest float is about 3.40282347e38 and the next step would be 2^128, about
    // 3.40282367e38; halfway lies 3.40282357e38. So 3.4028235e38 is slightly above the largest
    // float yet rounds down to it and is accepted.
    const struct {
        const char* text;
        bool accepted;
        float value;
    } cases[] = {
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"3.40282e38", true, 3.40282e38f},
        {"3.4028235677973362e38", true, std::numeric_limits<float>::max()},  // rounds down to it
        {"-3.4028235e38", true, std::numeric_limits<float>::lowest()},
        {"3.4028235677973366e38", false, 0},  // half a step above: rounds to infinity
        {"1e39", false, 0},
        {"1e-50", true, 0.0f},  // too small for a float: zero, as a float cast gives
    };
    for (const auto& c : cases) {
        std::map<std::string, PreferenceStore::Value> out;
        std::string error;
        bool ok = PreferenceStore::Parse(std::string("{\"F\": {\"float\": ") + c.text + "}}", out, error);
        EXPECT_EQ(ok, c.accepted) << c.text << ": " << error;
        // Read only after success: a refused text need not leave a float under "F", and std::get
        // would then throw.
        if (ok && c.accepted) {
            EXPECT_EQ(std::get<float>(out["F"]), c.value) << c.text;
        }
    }
}

TEST_F(PrefsTest, BadUtf8IsHeldAsItWillReadBack) {
    store().Open(dir.path());
    engine::LogCapture log;
    // None of the three bytes belongs to a valid sequence, so each becomes its own U+FFFD, the
    // bytes EF BF BD.
    store().SetString("Name", "Pingu\xff\xc0\x80");
    store().SetInt("Bad\xfekey", 3);
    // One message for the value and one for the key.
    EXPECT_EQ(log.Count("not valid UTF-8"), 2) << log.Text();
    EXPECT_EQ(log.Count("\xff"), 0) << "raw bytes reached the log";
    // Taken before anything is written: the repair happens when the value is set, so this session
    // and the next see the same text.
    const std::string held = store().GetString("Name");
    EXPECT_EQ(held, "Pingu\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(store().GetInt("Bad\xEF\xBF\xBDkey"), 3);
    Frame();
    Relaunch();
    EXPECT_EQ(store().GetString("Name"), held);
    EXPECT_EQ(store().GetInt("Bad\xEF\xBF\xBDkey"), 3);
}

TEST_F(PrefsTest, ASecondInstanceOnTheSameFolderReadsButNeverWrites) {
    store().Open(dir.path());
    store().SetInt("Coins", 1);
    Frame();
    EXPECT_FALSE(store().readOnly());

    // Two engines alive at once act as two running games on one folder.
    engine::Engine second;
    auto& other = second.Service<PreferenceStore>();
    {
        engine::LogCapture log;
        other.Open(dir.path());
        EXPECT_EQ(log.Count("another instance"), 1) << log.Text();
        EXPECT_EQ(log.Count("\n"), 1) << log.Text();
    }
    EXPECT_TRUE(other.readOnly());
    EXPECT_EQ(other.GetInt("Coins"), 1);
    {
        engine::LogCapture log;
        other.SetInt("Coins", 99);
        second.RunFrame(1.0 / 60);
        // Save says false because the 99 cannot be kept, though the value stays changed in memory.
        EXPECT_FALSE(other.Save());
        EXPECT_EQ(log.Text(), "");  // said once, when it opened
    }
    // The owner goes on writing.
    store().SetInt("Coins", 2);
    Frame();
    EXPECT_FALSE(store().hasUnsavedChanges());

    // Once the owner is gone, the next instance owns the folder.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    store().Open(dir.path());
    EXPECT_FALSE(store().readOnly());
    // 2 is the owner's last write; the 99 set in the read-only instance, which is still alive
    // here, never reached the file.
    EXPECT_EQ(store().GetInt("Coins"), 2);
}

TEST_F(PrefsTest, AnInterruptedOrFailedWriteLeavesTheOldFileWhole) {
    store().Open(dir.path());
    store().SetInt("Coins", 1);
    Frame();
    const std::string good = Read(file());

    // Killed writes left temporary files behind (the old fixed name and the unique ones): they
    // are never read, and the next start removes them.
    dir.Write("prefs.json.tmp", "{\"Coins\": {\"int\": 99");
    dir.Write("prefs.json.tmp-a1B2c3", "{\"Coins\": {\"int\": 98");
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 1);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    store().SetInt("Coins", 2);
    Frame();
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    // The rename cannot happen (a folder took the store's name): the write fails, is logged
    // once however often it is retried, the temporary file goes, and the next change tries again.
    fs::remove(file());
    // The folder gets an entry inside because a rename cannot replace a folder that is not empty.
    // The regular file has to be removed first, as it holds the name.
    fs::create_directories(dir / "prefs.json/blocker");
    {
        engine::LogCapture log;
        store().SetInt("Coins", 3);
        Frame();
        Frame();  // not retried on every frame
        store().SetInt("Coins", 4);
        Frame();  // retried with the change, failing the same way: not logged again
        EXPECT_FALSE(store().Save());
        EXPECT_EQ(log.Count("not saved"), 1) << log.Text();
        EXPECT_TRUE(store().hasUnsavedChanges());
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    }
    fs::remove_all(file());
    store().SetInt("Level", 2);
    Frame();
    EXPECT_FALSE(store().hasUnsavedChanges());
    Relaunch();
    // 4 was set while writes were failing. It stayed in memory and reached the disk with the
    // change to Level, since a save writes all values.
    EXPECT_EQ(store().GetInt("Coins"), 4);
    EXPECT_EQ(store().GetInt("Level"), 2);
    EXPECT_NE(good, Read(file()));
}

TEST_F(PrefsTest, ALinkPlantedWhereTheTemporaryFileGoesIsNeverFollowed) {
    dir.Write("target", "precious");
    // The lock file's name is a link too. The store reports that it cannot open it and still
    // saves, as the checks below show.
    fs::create_symlink(dir / "target", dir / "prefs.json.lock");
    {
        engine::LogCapture log;
        store().Open(dir.path());
        EXPECT_EQ(log.Count("cannot open " + file() + ".lock"), 1) << log.Text();
    }
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-XXXXXX", "prefs.json.tmp-000000"})
        fs::create_symlink(dir / "target", dir / name);
    store().SetInt("Coins", 5);
    Frame();
    EXPECT_EQ(Read(dir / "target"), "precious");
    // The new file took the store's name by itself; had a planted link been used as the temporary
    // file, the link would have ended up here.
    EXPECT_FALSE(fs::is_symlink(file()));
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 5);
    EXPECT_EQ(Read(dir / "target"), "precious");  // removing a stale link leaves its target be
}

TEST_F(PrefsTest, AFolderThatCannotBeCreatedIsLoggedNotFatal) {
    dir.Write("file", "x");
    // "file" is a regular file, so no folder can be made beneath it.
    store().Open(dir / "file/sub");
    engine::LogCapture log;
    store().SetInt("Coins", 1);
    Frame();
    EXPECT_EQ(log.Count("not saved"), 1) << log.Text();
    EXPECT_EQ(store().GetInt("Coins"), 1);
}

}  // namespace

namespace {

// A replay's sandbox: what it changes is never written, not at the end of a frame, not by Save,
// not when the app goes to the background or shuts down; ending it gives back what was held.
TEST_F(PrefsTest, ASandboxWritesNothingAndGivesBackWhatWasHeld) {
    store().Open(dir.path());
    store().SetInt("HighScore", 40);
    store().SetInt("Coins", 7);
    store().BeginSandbox();  // the change above is on disk first
    // Read with no frame or wait in between, so BeginSandbox itself must have finished the write.
    const std::string before = Read(file());
    // Makes sure the later comparisons are against a real saved text and not two empty reads.
    ASSERT_NE(before.find("40"), std::string::npos) << before;

    store().DeleteAll();
    store().SetInt("HighScore", 999);
    store().SetString("Language", "de");
    Frame();
    EXPECT_TRUE(store().Save()) << "nothing is owed: the sandbox is not the player's";
    // Going to the background normally forces pending changes onto the disk, so it is the
    // strongest test that the sandbox holds them back.
    engine->Service<engine::Input>().QueueAppPause(true);
    Frame();
    EXPECT_EQ(Read(file()), before);
    EXPECT_EQ(store().GetInt("HighScore"), 999);

    store().EndSandbox();
    // All three kinds of change are undone: the overwritten score returns to 40, the deleted Coins
    // come back, and the added Language goes.
    EXPECT_EQ(store().GetInt("HighScore"), 40);
    EXPECT_EQ(store().GetInt("Coins"), 7);
    EXPECT_FALSE(store().HasKey("Language"));
    Frame();
    EXPECT_EQ(Read(file()), before);

    // A sandbox left open when the game closes writes nothing either.
    store().BeginSandbox();
    store().SetInt("Coins", 0);
    Relaunch();
    EXPECT_EQ(store().GetInt("Coins"), 7);
}

}  // namespace
