/*
 * Checks the text form of a recorded headless run: quoting words for its replay command, splitting
 * them back, and reading the whole record. ShellWord and SplitShellWords are tested as a pair,
 * first as inverses and then on input the splitter refuses. ReadRunRecord takes header lines plus
 * a script and fills the options, script text, first line number and claim; ParseRecordScript then
 * turns that script into commands. Failing calls return false and put a message in the error
 * string, which the tables compare by its beginning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunRecord.h"
#include "platform/backend/headless/Script.h"

namespace {

using namespace std::string_literals;

// Every kind of word the recorder can write splits back to itself, alone and in a list.
TEST(RunRecordTest, EveryQuotingRoundTrips) {
    // The s suffix on the NUL word keeps the bytes after the zero, which a plain literal would
    // lose on conversion to std::string. The bidi word is two literals because a hex escape takes
    // every hex digit that follows, so \xAE would swallow the b.
    const std::vector<std::string> words = {
        "plain", "--pref", "Key=int:-7", "a/b.c:d,e_f", "", "two words", "it's", "'", "''", "\\", "a\\'b",
        "$HOME", "`x`", "semi;colon|pipe&amp", "<in>", "(x)", "{a,b}", "*?[]", "~", "!", "#hash", "\"dq\"",
        "tab\there", "line\nbreak", "\r", "\x7f", "\x01\x1f", "nul\0inside"s, "ctl'and\\back\x02",
        "\xC3\xA9t\xC3\xA9", "\xE2\x80\xAE" "bidi", "\xff\xfe", " lead", "trail ", "=string:a b=c"};
    std::string line;
    for (const std::string& w : words) {
        const std::string quoted = ShellWord(w);
        // A record is read by lines, so even the word holding a line break must be quoted without
        // a raw one.
        EXPECT_EQ(quoted.find('\n'), std::string::npos) << quoted;
        std::vector<std::string> back;
        std::string error;
        ASSERT_TRUE(SplitShellWords(quoted, back, error)) << quoted << ": " << error;
        // Exactly one word must come back, for the empty string too, so that one cannot be written
        // as nothing. ASSERT also guards back[0] below.
        ASSERT_EQ(back.size(), 1u) << quoted;
        EXPECT_EQ(back[0], w) << quoted;
        line += (line.empty() ? "" : " ") + quoted;
    }
    std::vector<std::string> back;
    std::string error;
    ASSERT_TRUE(SplitShellWords(line, back, error)) << error;
    EXPECT_EQ(back, words);
}

TEST(RunRecordTest, ShellLinesThatAreNotPlainWordsAreRefused) {
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"a 'open", "column 3: a ' quote is not closed"},
        {"a $'open\\'", "column 3: a $' quote is not closed"},
        {"$'\\q'", "column 3: '\\\\q' is not an escape"},
        {"$'\\xg'", "column 3: \\x needs a hexadecimal digit"},
        {"a\\", "column 2: a backslash ends the line"},
        {"a;rm", "column 2: ';' outside quotes would mean something to a shell"},
        {"$(id)", "column 1: '$' outside quotes"},
        {"x \"y\"", "column 3: '\"' outside quotes"},
        {"a >b", "column 3: '>' outside quotes"},
    };
    // Searching backwards from position 0 can match only at the start, so the table gives just the
    // beginning of each message. Columns count from 1: in a;rm the semicolon is column 2.
    for (const auto& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(SplitShellWords(c.line, words, error)) << c.line;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.line << "\n  got: " << error;
    }
}

const std::string kHeader =
    "# A run of Penguin Shaft recorded headless. To replay it:\n"
    "#   penguin-shaft --headless --seed 7 --screen 540x960 --start-scene 5 --pref 'Name=string:a b' "
    "--pref FirstGame=int:1 --script run.txt\n";

TEST(RunRecordTest, ARecordGivesItsOptionsBodyAndClaim) {
    const std::string text = kHeader +
                             "# or: penguin-shaft --headless --replay run.txt\n"
                             "at 10 tap 270 480\n"
                             "at 20 back\n"
                             "at 30 dump\n"
                             "at 30 quit\n"
                             "# result: score 41 level 2 fish 3\n";
    RunRecord record;
    std::string error;
    ASSERT_TRUE(ReadRunRecord(text, record, error)) << error;
    EXPECT_EQ(record.options.seed, 7u);
    EXPECT_TRUE(record.options.headless);
    EXPECT_EQ(record.options.startScene, 5);
    EXPECT_EQ(record.options.screenWidth, 540);
    EXPECT_EQ(record.options.screenHeight, 960);
    ASSERT_EQ(record.options.prefs.size(), 2u);
    EXPECT_EQ(record.options.prefs[0].stringValue, "a b");
    EXPECT_EQ(record.options.script, "") << "the body is the script, not the file the header names";
    EXPECT_EQ(record.scriptFirstLine, 3);
    EXPECT_EQ(record.script.rfind("# or:", 0), 0u);
    ASSERT_TRUE(record.claimed);
    EXPECT_EQ(*record.claimed, (RunResult{41, 2, 3}));

    engine::Script script;
    ASSERT_TRUE(ParseRecordScript(record, script, error)) << error;
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(script.commands[0].line, 4) << "commands are numbered by the file's lines";
    EXPECT_EQ(script.commands[0].x, 270);

    // No result line: no claim. Windows line ends read the same.
    std::string crlf;
    for (char c : kHeader + "at 5 quit\n") crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The same record object is read into again, so the claim left by the first text must be
    // cleared by this read.
    ASSERT_TRUE(ReadRunRecord(crlf, record, error)) << error;
    EXPECT_FALSE(record.claimed);
    EXPECT_EQ(record.options.prefs[1].intValue, 1);
}

// Columns in a command error count from the start of the file's line, not of the command: 4 for
// the # and its spaces, 13 for the program name, 1 space and 10 for --headless make 28, so the
// semicolon stands at column 29. Script errors likewise count the two header lines.
TEST(RunRecordTest, BadRecordsNameTheirLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: no header"},
        {"at 1 tap\n", "line 1: no header"},
        {"# just a note\nat 1 tap\n#   penguin-shaft --headless\n", "line 1: no header"},
        {"# note\n#   penguin-shaft --seed 3\n", "line 2: the command is not a replay command"},
        {"#   penguin-shaft --headless --seed x\n", "line 1: --seed 'x': the seed must be a whole number"},
        {"#   penguin-shaft --headless --bogus\n", "line 1: unknown argument '--bogus'"},
        {"#   penguin-shaft --headless --screen 10x10\n", "line 1: --screen '10x10': each side must be from 16"},
        {"#   penguin-shaft --headless --pref 'a=int:1\n", "line 1: the replay command, column 37: a ' quote is not closed"},
        {"#   penguin-shaft --headless; rm -rf x\n", "line 1: the replay command, column 29: ';' outside quotes"},
        {"#   penguin-shaft --headless --out /tmp/x\n", "line 1: a record's command cannot give --out"},
        {"#   penguin-shaft --headless --data-dir /home\n", "line 1: a record's command cannot give --data-dir"},
        {"#   penguin-shaft --headless --frames 9\n", "line 1: a record's command cannot give --frames"},
        {"#   penguin-shaft --headless --replay r.txt\n", "line 1: a record's command cannot give --replay"},
        {"#   penguin-shaft --headless --record r.txt\n", "line 1: a record's command cannot give --record"},
        {kHeader + "at 5 tap\nat 4 tap\n", "line 4: "},
        {kHeader + "at 5 jump\n", "line 3: "},
        // Tap points are pixels of the header's play area.
        {kHeader + "at 5 tap 600 100\n", "line 3: "},
        {kHeader + "at 5 quit\n# result: score lots level 1 fish 0\n", "line 4: the result line must read"},
        {kHeader + "at 5 quit\n# result: score 1 level 1 fish -2\n\n", "line 4: the result line must read"},
    };
    for (const auto& c : cases) {
        RunRecord record;
        std::string error;
        EXPECT_FALSE(ReadRunRecord(c.text, record, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << error;
    }
}

}  // namespace
