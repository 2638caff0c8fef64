/*
 * Reads a run record, which is a comment header with the command that replays the run, a script
 * body and perhaps a closing result line, and builds the shell words and result lines such a text
 * uses. ReadRunRecord works from the top: it finds the command, splits it with SplitShellWords,
 * parses and restricts its options, cuts off the body, reads the claimed result and lastly tries
 * the body with ParseRecordScript. ShellWord and SplitShellWords must agree on quoting, as
 * ResultLine and ParseResult must on the result's wording. Failures return false with a message
 * that names the line.
 */
#include "app/RunRecord.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/core/GameState.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/backend/headless/Script.h"
#include "platform/core/DecimalNumber.h"
#include "platform/core/Quoted.h"

namespace {

constexpr std::string_view kProgram = "penguin-shaft";
constexpr std::string_view kResultPrefix = "# result:";

// A carriage return is not blank here, so ReadRunRecord trims the line's right end first.
bool Blank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Dropping '\r' too lets a record with CRLF line ends read like one with plain line feeds.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The text of a comment line after its '#', or nothing for a line that is not a comment.
std::optional<std::string_view> CommentText(std::string_view line) {
    line = TrimLeft(line);
    if (line.empty() || line.front() != '#') return std::nullopt;
    return TrimRight(TrimLeft(line.substr(1)));
}

bool IsReplayCommand(std::string_view comment) {
    // The name must be a whole word: "penguin-shaft2 --headless" is not a command. The index is in
    // range because a comment that matches but differs in size must be longer.
    return comment.substr(0, kProgram.size()) == kProgram &&
           (comment.size() == kProgram.size() || comment[kProgram.size()] == ' ' || comment[kProgram.size()] == '\t');
}

// Gives -1 for anything else, which is how the \x escape finds where its digits end.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "score S level L fish F", each a whole number of 0 or more.
bool ParseResult(std::string_view text, RunResult& result) {
    std::istringstream in{std::string(text)};
    std::string words[6], extra;
    for (std::string& w : words)
        if (!(in >> w)) return false;
    // Exactly six words are allowed, so a seventh fails the line just as a missing one does.
    if (in >> extra) return false;
    if (words[0] != "score" || words[2] != "level" || words[4] != "fish") return false;
    long long score = 0, level = 0, fish = 0;
    // The level is capped at INT_MAX so that the cast below loses nothing. result is not touched
    // unless all three numbers pass.
    if (!engine::ParseWholeNumber(words[1], 0, LLONG_MAX, score) ||
        !engine::ParseWholeNumber(words[3], 0, INT_MAX, level) || !engine::ParseWholeNumber(words[5], 0, LLONG_MAX, fish))
        return false;
    result = {score, static_cast<int>(level), fish};
    return true;
}

}  // namespace

// Uses the simplest form that keeps the word whole: bare when every character is plain, '...' when
// there are spaces or shell signs, and $'...' when there are control characters. An empty word is
// not plain and becomes '', since otherwise it would vanish from the command.
std::string ShellWord(std::string_view word) {
    bool plain = !word.empty(), control = false;
    // unsigned char matters here: isalnum is undefined for negative values, and bytes from 0x80 up
    // must not look like control characters.
    for (unsigned char c : word) {
        if (c < 0x20 || c == 0x7f) control = true;
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == ':' || c == '=' || c == ','))
            plain = false;
    }
    if (plain) return std::string(word);
    std::string out;
    if (!control) {
        out = "'";
        // Nothing can be escaped inside single quotes, so a quote closes the string, stands
        // escaped and opens it again: it's becomes 'it'\''s'.
        for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    out = "$'";
    for (unsigned char c : word) {
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            // Always two digits, so a following letter cannot be taken into the escape: a line
            // feed before "b" gives \x0ab, read back as 0a and then b.
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

// Pieces that touch form one word, so a'b c'd gives "ab cd". On failure words holds those finished
// before the error; on success error is left alone.
bool SplitShellWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    // Columns are counted from 1, while i counts from 0.
    auto at = [&](size_t column) { return "column " + std::to_string(column + 1) + ": "; };
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) return true;
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            const char c = line[i];
            const size_t start = i;
            if (c == '\'') {
                // A backslash has no meaning in this kind of quote, so the next quote always
                // closes it.
                const size_t close = line.find('\'', i + 1);
                if (close == std::string_view::npos) {
                    error = at(start) + "a ' quote is not closed";
                    return false;
                }
                word.append(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
                i += 2;
                bool closed = false;
                while (i < line.size()) {
                    const char d = line[i];
                    if (d == '\'') {
                        closed = true;
                        ++i;
                        break;
                    }
                    if (d != '\\') {
                        word += d;
                        ++i;
                        continue;
                    }
                    // A backslash at the very end leaves closed false and is reported below as an
                    // open quote.
                    if (i + 1 >= line.size()) break;
                    const char e = line[i + 1];
                    // i moves past the escape before it is checked, so its start is kept for the
                    // error's column.
                    const size_t escape = i;
                    i += 2;
                    switch (e) {
                        case '\\': word += '\\'; break;
                        case '\'': word += '\''; break;
                        case '"': word += '"'; break;
                        case 'n': word += '\n'; break;
                        case 't': word += '\t'; break;
                        case 'r': word += '\r'; break;
                        case 'a': word += '\a'; break;
                        case 'b': word += '\b'; break;
                        case 'f': word += '\f'; break;
                        case 'v': word += '\v'; break;
                        case 'e': case 'E': word += '\x1b'; break;
                        case 'x': {
                            int value = 0, digits = 0;
                            // Takes one or two digits: \x41b gives 4 * 16 + 1 = 65, the letter A,
                            // and then a plain b.
                            while (digits < 2 && i < line.size() && HexDigit(line[i]) >= 0) {
                                value = value * 16 + HexDigit(line[i++]);
                                ++digits;
                            }
                            if (digits == 0) {
                                error = at(escape) + "\\x needs a hexadecimal digit after it";
                                return false;
                            }
                            word += static_cast<char>(value);
                            break;
                        }
                        default:
                            // Unknown escapes are refused instead of being copied, so a command is
                            // never read as something other than what was meant.
                            error = at(escape) + engine::Quoted(std::string("\\") + e) +
                                    " is not an escape a record uses (\\\\, \\', \\xHH, \\n, \\t, ...)";
                            return false;
                    }
                }
                if (!closed) {
                    error = at(start) + "a $' quote is not closed";
                    return false;
                }
            } else if (c == '\\') {
                if (i + 1 >= line.size()) {
                    error = at(start) + "a backslash ends the line";
                    return false;
                }
                word += line[i + 1];
                i += 2;
            } else if (std::string_view("\"`$;&|<>(){}[]*?!~#").find(c) != std::string_view::npos ||
                       static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                // The $' form was handled above, so a $ that gets here, as in $HOME, is refused.
                // These signs are refused anywhere in a bare word, not only at its start.
                error = at(start) + engine::Quoted(std::string(1, c)) +
                        " outside quotes would mean something to a shell; a replay command is a plain list of "
                        "words (quote it: '...')";
                return false;
            } else {
                word += c;
                ++i;
            }
        }
        // Reached only after a character that is not a space or tab, so an empty word here was
        // written as '' and counts as a word.
        words.push_back(std::move(word));
    }
}

std::string ResultText(const RunResult& result) {
    return "score " + std::to_string(result.score) + " level " + std::to_string(result.level) + " fish " +
           std::to_string(result.fish);
}

// Gives, for example, "# result: score 1200 level 3 fish 45", which ReadRunRecord takes back as
// the claim.
std::string ResultLine(const RunResult& result) { return std::string(kResultPrefix) + " " + ResultText(result); }

RunResult ResultOf(const engine::RunnerGameFacts& facts) {
    RunResult r;
    r.score = GameState::WholeScore(static_cast<float>(facts.score));
    // A level below 0 becomes 0, because ParseResult takes no negative numbers.
    r.level = facts.level < 0 ? 0 : facts.level;
    r.fish = GameState::WholeScore(static_cast<float>(facts.currency));
    return r;
}

bool ReadRunRecord(std::string_view text, RunRecord& record, std::string& error) {
    // Cleared first so nothing of an earlier record stays; after a failure it may be partly
    // filled.
    record = RunRecord{};
    if (text.size() > engine::kScriptSizeLimit) {
        error = "line 1: the record is larger than " + std::to_string(engine::kScriptSizeLimit / (1024 * 1024)) +
                " MiB, more than any run";
        return false;
    }
    // The lines, each without its line break.
    std::vector<std::string_view> lines;
    // A line break at the end of the text adds no empty last line: "a\n" is one line. The views
    // point into text, which the body's offset below relies on.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    // The header: the leading comment (and blank) lines, one of which is the command.
    int commandLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Blank(TrimRight(lines[i]))) continue;
        const std::optional<std::string_view> comment = CommentText(lines[i]);
        // The first line that is neither blank nor a comment ends the search, so a command further
        // down is not found.
        if (!comment) break;
        if (IsReplayCommand(*comment)) {
            // Counted from 1, which leaves 0 to mean that no command was found. The first command
            // wins.
            commandLine = static_cast<int>(i) + 1;
            break;
        }
    }
    if (commandLine == 0) {
        error = "line 1: no header: a record begins with comment lines, one of them the command that replays it "
                "(#   penguin-shaft --headless --seed N ...)";
        return false;
    }
    const std::string where = "line " + std::to_string(commandLine) + ": ";
    std::vector<std::string> words;
    // The '#' and what comes before it become spaces, so columns count from the line's start.
    std::string command(TrimRight(lines[commandLine - 1]));
    // The '#' is sure to be there, since CommentText accepted this line.
    std::fill(command.begin(), command.begin() + static_cast<std::ptrdiff_t>(command.find('#') + 1), ' ');
    if (!SplitShellWords(command, words, error)) {
        error = where + "the replay command, " + error;
        return false;
    }
    Options& o = record.options;
    // words[0] is the program's name, which IsReplayCommand has matched, so there is at least one
    // word to skip.
    if (!ParseArguments(std::vector<std::string>(words.begin() + 1, words.end()), o, error)) {
        error = where + error;
        return false;
    }
    auto refuse = [&](const std::string& why) {
        error = where + why;
        return false;
    };
    if (o.help || o.version || !o.headless)
        return refuse("the command is not a replay command: it must be penguin-shaft --headless with the run's options");
    // A record comes from outside (a download, a server): nothing in it may name a file or a
    // folder to write, or outlast the body.
    if (!o.out.empty()) return refuse("a record's command cannot give --out; a replay writes where it is told");
    if (!o.dataDir.empty()) return refuse("a record's command cannot give --data-dir; a replay starts from the stored values it lists");
    if (!o.record.empty()) return refuse("a record's command cannot give --record");
    if (!o.replay.empty()) return refuse("a record's command cannot give --replay");
    if (o.frames >= 0) return refuse("a record's command cannot give --frames; the body's quit ends the run");
    // A script named by the command is dropped, not refused, because the run's script is the body.
    o.script.clear();

    record.scriptFirstLine = commandLine + 1;
    const size_t bodyStart = commandLine < static_cast<int>(lines.size())
                                 ? static_cast<size_t>(lines[commandLine].data() - text.data())
                                 : text.size();
    record.script = std::string(text.substr(bodyStart));

    // The claim: the last line that is not blank, when it is a result line.
    for (size_t i = lines.size(); i-- > static_cast<size_t>(commandLine);) {
        // The walk goes backwards and stays below the command, so a header line is never taken for
        // the result.
        const std::string_view line = TrimRight(TrimLeft(lines[i]));
        if (line.empty()) continue;
        if (line.substr(0, kResultPrefix.size()) == kResultPrefix) {
            RunResult claimed;
            // A result line that does not parse fails the whole record instead of counting as no
            // claim.
            if (!ParseResult(line.substr(kResultPrefix.size()), claimed)) {
                error = "line " + std::to_string(i + 1) + ": the result line must read '" + std::string(kResultPrefix) +
                        " score S level L fish F' with whole numbers of 0 or more";
                return false;
            }
            record.claimed = claimed;
        }
        // Only the last line with text is looked at; a result line with anything after it is no
        // claim.
        break;
    }

    // Parsed only to find errors early. The script is thrown away, and ParseRecordScript can build
    // it again from the record.
    engine::Script script;
    return ParseRecordScript(record, script, error);
}

bool ParseRecordScript(const RunRecord& record, engine::Script& script, std::string& error) {
    // Blank lines in front of the body number its commands as the record file's lines.
    std::istringstream in(std::string(static_cast<size_t>(record.scriptFirstLine - 1), '\n') + record.script);
    return engine::ParseScript(in, script, error, static_cast<float>(record.options.screenWidth),
                               static_cast<float>(record.options.screenHeight));
}
