#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/Options.h"

// A stand-in until the recorder's own reader lands: the header's replay command and the body.
struct RunResult {
    double score = 0;
    int level = 0;
    int fish = 0;
};

struct RunRecord {
    Options options;
    std::string script;
    int scriptFirstLine = 1;
    std::optional<RunResult> claimed;
};

bool ReadRunRecord(std::string_view text, RunRecord& record, std::string& error);
