/*
 * Pins down how UTF-8 decoding treats valid and malformed bytes, using a table of byte strings
 * with their expected code points, then checks that Decode undoes Encode.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Utf8.h"

namespace {

using engine::Utf8::Decode;

TEST(Utf8, EachBadByteIsOneReplacementCharacter) {
    // Replacement goes by byte, not by sequence: the cut E2 82 gives two U+FFFD, and a z after it
    // is still read as a letter.
    const struct {
        const char* what;
        std::string bytes;
        std::u32string decoded;
    } cases[] = {
        {"ASCII and a four-byte letter", "a\xF0\x9F\x90\xA7", U"a\U0001F427"},
        {"a real U+FFFD stays one", "\xEF\xBF\xBD", U"\uFFFD"},
        {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
        {"a cut sequence at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"a cut sequence before ASCII", "\xE2\x82z", U"\uFFFD\uFFFDz"},
        {"an overlong two-byte NUL", "\xC0\x80", U"\uFFFD\uFFFD"},
        {"an overlong three-byte slash", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"a UTF-8 encoded surrogate", "\xED\xA0\x80z", U"\uFFFD\uFFFD\uFFFDz"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes that never lead", "\xF8\xFF", U"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.decoded) << c.what;
}

TEST(Utf8, EveryCodePointRoundTrips) {
    // Surrogates are left out because UTF-8 has no valid form for them.
    std::u32string all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
    EXPECT_EQ(Decode(engine::Utf8::Encode(all)), all);
}

}  // namespace
