/*
 * Parses markup into runs of text that each carry a complete style, and checks the runs, the text
 * without its tags and the list of link ids. Tags that are unknown, malformed or close nothing are
 * kept as ordinary text. Runs are flattened to short strings so that a whole result can be
 * compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/RichTextMarkup.h"
#include "platform/text/Utf8.h"

using namespace engine;

namespace {

// "text|bold|size|link" per run, colour checked separately.
std::vector<std::string> Describe(const ParsedRichText& parsed) {
    // The link field is an index into the parsed link ids, or -1 outside a link. A bold "b" at
    // size 40 with no link reads "b|b|40|-1".
    std::vector<std::string> out;
    for (const TextRun& r : parsed.runs)
        out.push_back(Utf8::Encode(r.text) + "|" + (r.style.bold ? "b" : "") + "|" +
                      std::to_string(static_cast<int>(r.style.size)) + "|" + std::to_string(r.style.link));
    return out;
}

TEST(RichTextMarkup, TagsBecomeStyledRunsAndMalformedOnesStayAsText) {
    struct Case {
        std::string markup;
        std::vector<std::string> runs;
        std::string plain;
    };
    // Styles nest: in the last case the single closing tag ends the inner bold only, so the final
    // "b" is still bold from the outer one. A tag left open lasts to the end of the text.
    const Case cases[] = {
        {"a<b>b</b>c", {"a||40|-1", "b|b|40|-1", "c||40|-1"}, "abc"},
        {"<size=20>s</size>", {"s||20|-1"}, "s"},
        {"<b>x<size=60>y</size></b>z", {"x|b|40|-1", "y|b|60|-1", "z||40|-1"}, "xyz"},
        {"<b>open", {"open|b|40|-1"}, "open"},
        {"<link=\"https://example.org\">site</link> or <link=mail>me</link>",
         {"site||40|0", " or ||40|-1", "me||40|1"}, "site or me"},
        {"<color=red>x</color>", {"<color=red>x</color>||40|-1"}, "<color=red>x</color>"},
        {"1 < 2 <b>x</b></b>", {"1 < 2 ||40|-1", "x|b|40|-1", "</b>||40|-1"}, "1 < 2 x</b>"},
        {"<size=abc>q<unknown>", {"<size=abc>q<unknown>||40|-1"}, "<size=abc>q<unknown>"},
        {"a <", {"a <||40|-1"}, "a <"},
        {"<link=>x</link>", {"<link=>x</link>||40|-1"}, "<link=>x</link>"},
        // Stray '<'s before a tag are text, however many.
        {"x<<y<b>z</b>", {"x<<y||40|-1", "z|b|40|-1"}, "x<<yz"},
        {"<<<<>", {"<<<<>||40|-1"}, "<<<<>"},
        {"<b><b>a</color></size></b>b", {"a</color></size>|b|40|-1", "b|b|40|-1"}, "a</color></size>b"},
    };
    // The expected size 40, plain weight and link -1 are the defaults of this style.
    TextStyle base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        ParsedRichText parsed;
        ParseRichText(c.markup, base, parsed);
        EXPECT_EQ(Describe(parsed), c.runs);
        EXPECT_EQ(parsed.plainText, c.plain);
    }
}

TEST(RichTextMarkup, ColoursAndLinkIds) {
    ParsedRichText parsed;
    TextStyle base;
    // Opaque black, so that the text after the closing tags can be seen to return to the base
    // colour.
    base.color = {0, 0, 0, 1};
    ParseRichText("<color=#FF8000>o<color=#00FF0080>g</color></color>k <link='a b'>l</link>", base, parsed);
    // The runs are "o", "g", "k " and "l"; nothing stands between the two closing colour tags, so
    // no empty run appears there.
    ASSERT_EQ(parsed.runs.size(), 4u);
    EXPECT_EQ(parsed.runs[0].style.color, (Color{1, 128 / 255.0f, 0, 1}));
    // The last two of eight digits are alpha: 0x80 is 128 of 255. With six digits the colour is
    // opaque.
    EXPECT_EQ(parsed.runs[1].style.color, (Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(parsed.runs[2].style.color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(parsed.linkIds, std::vector<std::string>{"a b"});
}

}  // namespace
