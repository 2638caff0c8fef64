/*
 * Feeds script texts to engine::ParseScript and checks the commands or the error message that come
 * out. Good texts cover the kinds of command, comments, line ends and number forms; a table of bad
 * ones pins the line number and wording of the refusals. The Parse helper turns each string into
 * the stream the parser reads, with the Script and the error string as outputs.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/backend/headless/Script.h"

namespace {

using engine::ScriptCommand;

// No screen size is passed, and the off-screen case below shows the bounds then used: 1080 by
// 1920.
bool Parse(const std::string& text, engine::Script& script, std::string& error) {
    std::istringstream in(text);
    return engine::ParseScript(in, script, error);
}

TEST(ScriptTest, ReadsEveryCommandInFileOrder) {
    engine::Script s;
    std::string error;
    ASSERT_TRUE(Parse("\xEF\xBB\xBF# a comment, after a byte-order mark\r\n"
                      "\n"
                      "at 1 tap            # centre\n"
                      "at 2 tap 10 1900.5\n"
                      "at 3 click PlayButton\n"
                      "at 3 slide musicSlider 0.25\n"
                      "at 3 toggle vibrateToggle\n"
                      "at 3 back\n"
                      "at 4 background on\n"
                      "at 5 background off\n"
                      "every 30 dump\n"
                      "at 5 dump\n"
                      "at 9 quit\n",
                      s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 10u);
    EXPECT_EQ(s.dumpEvery, std::vector<int>{30});
    const ScriptCommand& tap = s.commands[1];
    EXPECT_EQ(tap.kind, ScriptCommand::Kind::Tap);
    EXPECT_TRUE(tap.hasPoint);
    EXPECT_FLOAT_EQ(tap.y, 1900.5f);
    EXPECT_FALSE(s.commands[0].hasPoint);
    EXPECT_EQ(s.commands[2].name, "PlayButton");
    EXPECT_FLOAT_EQ(s.commands[3].value, 0.25f);
    EXPECT_EQ(s.commands[5].kind, ScriptCommand::Kind::Back);
    EXPECT_TRUE(s.commands[6].on);
    EXPECT_FALSE(s.commands[7].on);
    EXPECT_EQ(s.commands[9].kind, ScriptCommand::Kind::Quit);
    EXPECT_EQ(s.commands[9].line, 13);
}

TEST(ScriptTest, ABadLineIsNamedByItsNumber) {
    // The case with a NUL passes its length, 19, because a std::string made from the bare literal
    // would end at the zero byte. The number limits are those of the types: 2147483648 is one more
    // than a 32-bit int holds, 1e39 exceeds the largest float of about 3.4e38, and 1e-50 is not
    // zero yet lies below the smallest float.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"at 1 jump", "line 1: unknown command 'jump'"},
        {"\nat 0 tap", "line 2: the frame must be a whole number of 1 or more"},
        {"at x tap", "line 1: the frame must be"},
        {"at 5 tap\nat 4 tap", "line 2: frame 4 comes after frame 5"},
        {"at 1 tap 10", "line 1: `tap` takes no point or X Y"},
        {"at 1 tap 2000 10", "line 1: tap point 2000 10 is off the 1080x1920 screen"},
        {"at 1 tap a b", "line 1: tap X 'a' is not a decimal number"},
        // Numbers are decimal only, in frames, points and values alike.
        {"at 1 tap 0x10 0x10", "line 1: tap X '0x10' is not a decimal number"},
        {"at 1 tap 10 +5", "line 1: tap Y '+5' is not a decimal number"},
        {"at 1 tap 10 inf", "line 1: tap Y 'inf' is not a decimal number"},
        {"at 1 tap 1e-320 5", "line 1: tap X '1e-320' is too close to zero for a float"},
        {"at 0x1 tap", "line 1: the frame must be a whole number of 1 or more, not '0x1'"},
        {"every 1e1 dump", "line 1: `every` needs a whole number of frames of 1 or more, not '1e1'"},
        {"at 1 slide musicSlider 0x0.8p0", "line 1: the slider value '0x0.8p0' is not a decimal number"},
        // Echoed words keep every byte, with control bytes and invalid UTF-8 escaped.
        {std::string("at 1 ju\0mp\x1b[2J\xC0 # x", 19), "line 1: unknown command 'ju\\x00mp\\x1B[2J\\xC0' (tap,"},
        {"\x1b]0;owned\x07 1", "line 1: unknown command '\\x1B]0;owned\\x07' (expected"},
        {"at 1 click", "line 1: `click` takes one UI object name"},
        {"at 1 slide musicSlider 1.5", "line 1: the slider value must be a number from 0 to 1"},
        {"at 1 slide musicSlider", "line 1: `slide` takes a UI object name and a value"},
        {"at 1 background maybe", "line 1: `background` takes on or off"},
        {"at 1 dump now", "line 1: `dump` takes no arguments"},
        {"every 0 dump", "line 1: `every` needs a whole number of frames of 1 or more"},
        {"every 5 tap", "line 1: expected `every N dump`"},
        {"tap 5", "line 1: unknown command 'tap'"},
        {"at 3", "line 1: expected `at F COMMAND ...`"},
        {"at 3 tap\nat 3 back\nat 3 click PlayButton",
         "line 3: frame 3 already has a press (tap or click) on line 1; the game sees one press per frame (whether the "
         "pointer went down, and where), so a second would be lost: give it a later frame"},
        // Each refusal says what is really wrong: a frame past the counter, a value too near zero.
        {"at 2147483648 tap", "line 1: frame '2147483648' is beyond the last frame a script can name (2147483647)"},
        {"every 99999999999999999999 dump", "line 1: `every` '99999999999999999999' is beyond the last frame a script can name"},
        {"at -3 tap", "line 1: the frame must be a whole number of 1 or more, not '-3'"},
        {"at 1 slide musicSlider 1e-50", "line 1: the slider value '1e-50' is too close to zero for a float"},
        {"at 1 slide musicSlider 1e39", "line 1: the slider value '1e39' is beyond the largest float"},
        // A line too long to be a command is refused before it is read into words.
        {"at 1 dump\n" + std::string(5000, '0'), "line 2: a command longer than 4096 bytes; a command is a few short words"},
    };
    // Script and error are new for each case, so nothing carries over from the one before.
    for (const Case& c : cases) {
        engine::Script s;
        std::string error;
        EXPECT_FALSE(Parse(c.text, s, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << error;
    }
}

TEST(ScriptTest, ALongCommentIsNoLongCommand) {
    engine::Script s;
    std::string error;
    // Both lines are far over the 4096 bytes allowed for a command, but what follows # is not
    // counted, so the second is still a short dump.
    EXPECT_TRUE(Parse("# " + std::string(10000, 'p') + "\nat 1 dump # " + std::string(10000, 'q') + "\n", s, error)) << error;
    EXPECT_EQ(s.commands.size(), 1u);
}

TEST(ScriptTest, NumbersTakeEveryDecimalForm) {
    engine::Script s;
    std::string error;
    // 0010 is ten, not octal eight, and the decimal point may lead or trail. The x of 1e3 is 1000,
    // inside the 1080-wide screen, and -0 lies within the slider's 0 to 1 because it compares
    // equal to 0.
    ASSERT_TRUE(Parse("at 1 tap 1e3 .5\nat 2 tap 0010 1900.\nat 3 slide musicSlider 2.5E-1\nat 4 slide sfxSlider -0\n", s,
                      error))
        << error;
    ASSERT_EQ(s.commands.size(), 4u);
    // Exact comparison works here because 1000, 0.5, 10, 1900 and 0.25 have an exact float form.
    EXPECT_EQ(s.commands[0].x, 1000.0f);
    EXPECT_EQ(s.commands[0].y, 0.5f);
    EXPECT_EQ(s.commands[1].x, 10.0f);
    EXPECT_EQ(s.commands[1].y, 1900.0f);
    EXPECT_EQ(s.commands[2].value, 0.25f);
    EXPECT_EQ(s.commands[3].value, 0.0f);
}

}  // namespace
