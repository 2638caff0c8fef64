/*
 * Turns Arabic text from reading order into joined letter forms in left-to-right display order,
 * and compares the result code point by code point. The cases cover ligatures, digits, line breaks
 * and text that must pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ArabicShaping.h"
#include "platform/text/Utf8.h"

using namespace engine;

namespace {

// Both options default to off: vowel marks are dropped and digits stay as typed.
std::u32string Shaped(const std::string& logical, bool tashkeel = false, bool hindu = false) {
    return Utf8::Decode(ArabicFixer::Fix(logical, tashkeel, hindu));
}

TEST(ArabicFixer, JoinsLettersReordersAndKeepsNumbersInOrder) {
    struct Case {
        std::string logical;
        std::u32string display;
    };
    const Case cases[] = {
        // seen (initial), lam-alef (final ligature), meem (isolated); the number stays 2024.
        {"سلام 2024", U"2024 \uFEE1\uFEFC\uFEB3"},
        {"لا", U"\uFEFB"},
        {"مرحبا", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"لا\nسلام", U"\uFEFB\n\uFEE1\uFEFC\uFEB3"},
        // The text's own U+FEFF stays; only the filler a ligature leaves goes.
        {"لا\uFEFFلا", U"\uFEFB\uFEFF\uFEFB"},
        {"\uFEFFسلام", U"\uFEE1\uFEFC\uFEB3\uFEFF"},
        {"Score: 12 (best)", U"Score: 12 (best)"},  // no Arabic: unchanged
        {"", U""},
    };
    for (const Case& c : cases) {
        // Names the failing input, since the expected strings are hard to tell apart in a failure
        // message.
        SCOPED_TRACE(c.logical);
        EXPECT_EQ(Shaped(c.logical), c.display);
    }
}

TEST(ArabicFixer, VowelMarksAndEasternDigitsAreOptions) {
    const std::string withFatha = "سَلام 12";
    // With the mark dropped, the word comes out exactly as it does when written without it.
    EXPECT_EQ(Shaped(withFatha), U"12 \uFEE1\uFEFC\uFEB3");
    std::u32string kept = Shaped(withFatha, true, false);
    EXPECT_NE(kept.find(U'\u064E'), std::u32string::npos);
    EXPECT_EQ(Shaped("سلام 12", false, true), U"\u0661\u0662 \uFEE1\uFEFC\uFEB3");
}

}  // namespace
