#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

namespace engine {
struct RunnerGameFacts;
struct Script;
}  // namespace engine

// What a run reached: its score as the player saw it (whole), its level and its fish.
struct RunResult {
    std::int64_t score = 0;
    int level = 0;
    std::int64_t fish = 0;
    friend bool operator==(const RunResult&, const RunResult&) = default;
};

// A run record: a runner script with a header. The header is the record's leading comment
// lines; one of them gives the command that replays the run headless:
//
//   # A run of Penguin Shaft, recorded. To replay it:
//   #   penguin-shaft --headless --seed 7 --screen 1080x1920 --pref FirstGame=int:1 --script run.txt
//   at 12 tap 540 960
//   ...
//   at 900 dump
//   at 900 quit
//   # result: score 41 level 2 fish 3
//
// The body is everything after the command's line. The last line may state what the run reached;
// it is a claim, for a reader: a replay never trusts it.
struct RunRecord {
    Options options;       // the header's command, read by the command line's own parser
    std::string script;    // the body: the runner script lines, as text
    int scriptFirstLine = 1;  // the file line the body starts on, so errors name the file's line
    std::optional<RunResult> claimed;  // the last line's "# result: ..."
};

// Reads a record's text. False with a message naming the line ("line 3: ...") when the header is
// missing, its command is not a replay command (penguin-shaft --headless ..., with nothing that
// reaches outside the run: no --out, --data-dir, --record, --replay or --frames), an option is
// bad, the body is not a script (its tap points are checked against the header's --screen), or
// the result line is malformed. The header's --script names the file it was written to and is
// dropped: the body is the script.
bool ReadRunRecord(std::string_view text, RunRecord& record, std::string& error);

// The record's body as a script, its commands numbered by the record file's lines.
bool ParseRecordScript(const RunRecord& record, engine::Script& script, std::string& error);

// The comment line that ends a finished record ("# result: " and the text "score S level L
// fish F"), and what a run's facts say it reached.
std::string ResultLine(const RunResult& result);
std::string ResultText(const RunResult& result);
RunResult ResultOf(const engine::RunnerGameFacts& facts);

// One shell word for a command written on a comment's one line: plain when it is safe, else in
// single quotes ('it'\''s'); a word with a control byte uses bash's $'...' (\\, \', \xHH).
std::string ShellWord(std::string_view word);
// Splits a command written with ShellWord (or by hand in the same forms: plain words, '...',
// $'...', a backslash before one character) back into its words. False with what is wrong and
// where (the character's column, from 1) for an unclosed quote, an unknown escape, or a shell
// operator (; | & < > ( ) ` $ " and the like) outside quotes: a replay command is a plain list
// of words, never a shell line.
bool SplitShellWords(std::string_view line, std::vector<std::string>& words, std::string& error);
