#include "app/RunRecord.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Splits a command written by the recorder: plain words, '...' and $'...'.
bool SplitWords(std::string_view s, std::vector<std::string>& words, std::string& error) {
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        std::string word;
        while (i < s.size() && s[i] != ' ') {
            if (s[i] == '\'') {
                size_t end = s.find('\'', i + 1);
                if (end == std::string_view::npos) return error = "an unclosed quote", false;
                word += s.substr(i + 1, end - i - 1);
                i = end + 1;
            } else if (s[i] == '\\' && i + 1 < s.size()) {
                word += s[i + 1];
                i += 2;
            } else if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '\'') {
                i += 2;
                while (i < s.size() && s[i] != '\'') {
                    if (s[i] == '\\' && i + 1 < s.size()) {
                        if (s[i + 1] == 'x' && i + 3 < s.size()) {
                            word += static_cast<char>(std::strtol(std::string(s.substr(i + 2, 2)).c_str(), nullptr, 16));
                            i += 4;
                        } else {
                            word += s[i + 1];
                            i += 2;
                        }
                    } else {
                        word += s[i++];
                    }
                }
                if (i >= s.size()) return error = "an unclosed quote", false;
                ++i;
            } else {
                word += s[i++];
            }
        }
        words.push_back(word);
    }
    return true;
}

}  // namespace

bool ReadRunRecord(std::string_view text, RunRecord& record, std::string& error) {
    record = RunRecord{};
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    bool header = false;
    std::string body;
    while (std::getline(in, line)) {
        ++number;
        const std::string prefix = "#   penguin-shaft ";
        if (!header && line.rfind(prefix, 0) == 0) {
            std::vector<std::string> words;
            std::string why;
            if (!SplitWords(std::string_view(line).substr(prefix.size()), words, why) ||
                !ParseArguments(words, record.options, why)) {
                error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
            header = true;
            record.scriptFirstLine = number + 1;
            continue;
        }
        if (!header) continue;
        if (line.rfind("# result:", 0) == 0) {
            RunResult r;
            char extra = 0;
            if (std::sscanf(line.c_str(), "# result: score %lf level %d fish %d %c", &r.score, &r.level, &r.fish,
                            &extra) != 3) {
                error = "line " + std::to_string(number) + ": not a result line";
                return false;
            }
            record.claimed = r;
        }
        body += line + "\n";
    }
    if (!header) {
        error = "line 1: no replay command in the record's first lines";
        return false;
    }
    record.script = body;
    return true;
}
