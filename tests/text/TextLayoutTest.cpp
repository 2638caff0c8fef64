/*
 * Lays out styled runs in a rectangle and checks line breaks, overflow, alignment, line spacing,
 * right-to-left text and the quads sent for drawing. Most tests use a monospaced font, so a width
 * can be given as a number of characters and the expected breaks worked out by counting. The y
 * axis points up: the top line has the greatest baseline.
 */
#include <map>
#include <string>
#include <vector>

#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"
#include "tests/text/TextTestFonts.h"

using namespace engine;

namespace {

// Each character of this font has the same advance, which the widths counted in characters rely
// on.
const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Wraps the text in a single run with the default style apart from its size.
std::vector<TextRun> Plain(const std::string& text, float size = 10) {
    TextStyle style;
    style.size = size;
    return {{Utf8::Decode(text), style}};
}

// The text of each line, top line first, as laid out left to right.
std::vector<std::string> Lines(const TextLayout& layout) {
    // Groups glyphs by baseline, greatest first, which is top to bottom. Glyphs of a line must
    // share exactly the same y. An empty line has no glyphs, so it does not show up in the result.
    std::map<float, std::string, std::greater<float>> byBaseline;
    for (const LaidGlyph& g : layout.glyphs()) Utf8::Append(byBaseline[g.pen.y], g.codePoint);
    std::vector<std::string> lines;
    for (auto& [y, text] : byBaseline) lines.push_back(text);
    return lines;
}

TEST(TextLayout, WrapsAtWordBoundariesAndBreaksWordsThatCannotFit) {
    REQUIRE_FONT(mono, kMono);
    const float adv = mono->Advance(mono->GlyphIndex(U'a'), 10);
    struct Case {
        std::string text;
        float widthInChars;
        bool wrap;
        std::vector<std::string> lines;
        bool overflows;
    };
    // The half characters keep a width from sitting exactly on a rounding edge. At 7.5, "aaa bbb"
    // takes 7 and fits, while adding " ccc" would need 11, so "ccc" moves down.
    const Case cases[] = {
        {"aaa bbb ccc", 7.5f, true, {"aaa bbb", "ccc"}, false},
        {"aaa bbb ccc", 11.5f, true, {"aaa bbb ccc"}, false},
        {"aaa   bbb", 4, true, {"aaa", "bbb"}, false},  // spaces at the break vanish
        {"aaaaaaaaaa", 4.5f, true, {"aaaa", "aaaa", "aa"}, false},
        {"one\ntwo three", 20, true, {"one", "two three"}, false},
        {"one\n\nthree", 20, true, {"one", "three"}, false},  // the empty line still takes its room
        {"aaa bbb ccc", 5, false, {"aaa bbb ccc"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout;
        // The height is far more than any case needs, so an overflow can only come from the width.
        layout.Build(Plain(c.text), *mono, {c.widthInChars * adv, 1000, TextAnchor::UpperLeft, c.wrap, 1});
        EXPECT_EQ(Lines(layout), c.lines);
        EXPECT_EQ(layout.overflows(), c.overflows);
    }
    TextLayout blank;
    blank.Build(Plain("one\n\nthree"), *mono, {1000, 1000, TextAnchor::UpperLeft, true, 1});
    // The line count does include the blank line, which Lines cannot show. The preferred width is
    // that of the longest line, the five letters of "three".
    EXPECT_EQ(blank.lineCount(), 3);
    EXPECT_NEAR(blank.preferredSize().x, 5 * adv, 1e-3);
}

// Without word breaking a word wider than the line stays whole on a line of its own (and the
// layout overflows); with it the word is cut, and the layout says so.
TEST(TextLayout, KeepsWordsWholeUnlessToldToBreakThem) {
    REQUIRE_FONT(mono, kMono);
    const float adv = mono->Advance(mono->GlyphIndex(U'a'), 10);
    struct Case {
        std::string text;
        bool breakWords;
        std::vector<std::string> lines;
        bool overflows, broke;
    };
    const Case cases[] = {
        {"aaaaaaaaaa", false, {"aaaaaaaaaa"}, true, false},
        {"aaaaaaaaaa", true, {"aaaa", "aaaa", "aa"}, false, true},
        {"bb aaaaaaaaaa cc", false, {"bb", "aaaaaaaaaa", "cc"}, true, false},
        {"aaaaaaaaaa bb", false, {"aaaaaaaaaa", "bb"}, true, false},
        {"aaa bbb", false, {"aaa", "bbb"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.breakWords ? " (breaking)" : ""));
        TextLayout layout;
        TextLayoutSettings settings{4.5f * adv, 1000, TextAnchor::UpperLeft, true, 1};
        // The test above gets its words cut without setting this, so it depends on breaking being
        // the default.
        settings.breakWords = c.breakWords;
        layout.Build(Plain(c.text), *mono, settings);
        EXPECT_EQ(Lines(layout), c.lines);
        EXPECT_EQ(layout.overflows(), c.overflows);
        // Separate from overflowing: a cut word fits the width yet still reports the cut, and a
        // break at a space reports neither.
        EXPECT_EQ(layout.brokeInsideWord(), c.broke);
    }
}

TEST(TextLayout, AlignsLinesInsideTheRectangle) {
    REQUIRE_FONT(mono, kMono);
    const float adv = mono->Advance(mono->GlyphIndex(U'a'), 10);
    const float asc = mono->Ascent(10), desc = mono->Descent(10);
    const float W = 100, H = 60, w = 3 * adv;
    struct Case {
        TextAnchor anchor;
        float left, baseline;
    };
    // Baselines are measured up from the bottom edge. With ascent 9, descent -2 and height 60, the
    // line is 11 tall: at the top its baseline is 60 - 9 = 51, in the middle (60 + 11) / 2 - 9 =
    // 26.5, and at the bottom 2.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, H - asc},
        {TextAnchor::MiddleCenter, (W - w) / 2, (H + asc - desc) / 2 - asc},
        {TextAnchor::LowerRight, W - w, -desc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayout layout;
        layout.Build(Plain("abc"), *mono, {W, H, c.anchor, true, 1});
        ASSERT_EQ(layout.glyphs().size(), 3u);
        EXPECT_NEAR(layout.glyphs()[0].pen.x, c.left, 1e-3);
        EXPECT_NEAR(layout.glyphs()[0].pen.y, c.baseline, 1e-3);
    }
    // Line spacing scales the step from one baseline to the next.
    TextLayout one, two;
    one.Build(Plain("a\nb"), *mono, {W, H, TextAnchor::UpperLeft, true, 1});
    two.Build(Plain("a\nb"), *mono, {W, H, TextAnchor::UpperLeft, true, 2});
    // The two glyphs are on successive lines, and the upper one has the greater y, so the step is
    // positive.
    float step1 = one.glyphs()[0].pen.y - one.glyphs()[1].pen.y;
    float step2 = two.glyphs()[0].pen.y - two.glyphs()[1].pen.y;
    EXPECT_NEAR(step1, mono->LineHeight(10), 1e-3);
    EXPECT_NEAR(step2, 2 * step1, 1e-3);
}

TEST(TextLayout, RightToLeftDisplayTextWrapsFromItsRightEnd) {
    REQUIRE_FONT(font, kDejaVuSans);
    // Display order of two words: the second word of the sentence is on the left.
    const std::u32string second = U"\uFEE1\uFEFC\uFEB3", first = U"\uFE8D\uFEDF\uFECC";
    TextStyle style;
    style.size = 10;
    std::vector<TextRun> runs{{second + U" " + first, style}};
    TextLayout whole;
    whole.Build(runs, *font, {1000, 1000, TextAnchor::UpperRight, true, 1});
    // Half the whole width is roughly one word. The 1.2 times that used below has room for either
    // word but not for both, which forces one break.
    float oneWord = whole.preferredSize().x / 2;
    TextLayout layout;
    layout.Build(runs, *font, {oneWord * 1.2f, 1000, TextAnchor::UpperRight, true, 1});
    // The word that is read first stands at the right end and must go on the top line; filling
    // lines from the left would put the second word there.
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{Utf8::Encode(first), Utf8::Encode(second)}));
}

TEST(TextLayout, QuadsComeFromTheAtlasAtTheSizeTheyAreSeen) {
    REQUIRE_FONT(font, kDejaVuSans);
    TextLayout layout;
    layout.Build(Plain("Hi there", 20), *font, {500, 100, TextAnchor::UpperLeft, true, 1});
    std::vector<GlyphQuad> quads;
    // The scale raises the resolution only: text of size 20 seen at 2 is rasterised at 40, while
    // the rectangles stay in layout units.
    layout.EmitQuads(2.0f, quads);
    // Eight characters, one of them a space.
    ASSERT_EQ(quads.size(), 7u);  // no quad for the space
    const LaidGlyph& h = layout.glyphs()[0];
    // The H stands on the baseline and is about cap height tall, wherever it was rasterised.
    EXPECT_NEAR(quads[0].rect.y, h.pen.y, 0.6f);
    EXPECT_NEAR(quads[0].rect.height, font->GlyphBox(h.ref.glyph, 20).height, 1.0f);
    EXPECT_EQ(quads[0].texture, font->atlas().PageTexture(0));
    EXPECT_GT(quads[0].uv.width, 0);
    const AtlasGlyph* at40 = font->Rasterize(h.ref.glyph, 40);
    // The texture rectangle is a fraction of the page, so multiplying by the page size gives
    // pixels; they match the glyph drawn at 40, not at 20.
    EXPECT_NEAR(quads[0].uv.width * GlyphAtlas::kPageSize, at40->width, 1e-3);
}

}  // namespace
