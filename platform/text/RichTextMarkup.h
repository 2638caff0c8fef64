#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextLayout.h"

namespace engine {

// Styled text: `<b>…</b>`, `<color=#RRGGBB>…</color>` (or #RRGGBBAA), `<size=N>…</size>` and
// `<link="id">…</link>` (quotes optional), nested in any order. A tag that is not one of these,
// or is malformed, stays in the text as written, so a typo shows instead of eating text.
struct ParsedRichText {
    std::vector<TextRun> runs;
    std::vector<std::string> linkIds;  // TextStyle::link indexes this
    std::string plainText;             // the text without its tags, UTF-8
};

void ParseRichText(std::string_view markup, const TextStyle& base, ParsedRichText& out);

}  // namespace engine
