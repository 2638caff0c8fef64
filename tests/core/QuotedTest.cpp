#include <gtest/gtest.h>

#include <string>

#include "platform/core/Quoted.h"

namespace {

TEST(QuotedTest, EscapesWhatATerminalWouldActOnAndNothingElse) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "''"},
        {"PlayButton", "'PlayButton'"},
        {"a b", "'a b'"},
        {"it's a\\b", "'it\\'s a\\\\b'"},
        {"a\0b"s, "'a\\x00b'"},
        {"\x1b[2J\x1b]0;title\x07", "'\\x1B[2J\\x1B]0;title\\x07'"},
        {"line\nnext\r\ttab\x7f", "'line\\nnext\\r\\ttab\\x7F'"},
        // Valid UTF-8 stays: Latin, Arabic, a four-byte emoji.
        {"Fran\xC3\xA7" "ais \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x90\xA7", "'Fran\xC3\xA7" "ais \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x90\xA7'"},
        // C1 controls are valid UTF-8 but act like ESC on some terminals.
        {"\xC2\x9B" "31m\xC2\x85\xC2\xA0", "'\\u009B31m\\u0085\xC2\xA0'"},
        // Bidi controls are valid UTF-8 but turn the text after them around; their neighbours
        // (U+202F, U+2070) stay.
        {"\xE2\x80\xAE" "5\xE2\x81\xA6\xE2\x81\xA9\xD8\x9C\xE2\x80\x8F", "'\\u202E5\\u2066\\u2069\\u061C\\u200F'"},
        {"\xE2\x80\xAF\xE2\x81\xB0", "'\xE2\x80\xAF\xE2\x81\xB0'"},
        // Not valid: a lone byte, a truncated sequence, overlong forms, a surrogate, above U+10FFFF.
        {"\xFF" "a", "'\\xFFa'"},
        {"\xE2\x82", "'\\xE2\\x82'"},
        {"\xC0\xAF", "'\\xC0\\xAF'"},
        {"\xE0\x80\xAF", "'\\xE0\\x80\\xAF'"},
        {"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
        {"\xF4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
        {"\xE2\x82\xAC\x80", "'\xE2\x82\xAC\\x80'"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Quoted(c.text), c.quoted);
}

}  // namespace
