/*
 * Loads real fonts and checks glyph drawing, the atlas that stores the glyphs, metrics, fallback
 * between fonts and refusal of bad files. A glyph is looked up by character, then rasterised at a
 * size into an atlas page; asking again for the same glyph and size gives the stored place. The
 * atlas adds pages up to a limit and then reuses the page left unused longest, so a stored place
 * lasts only while its page does.
 */
#include <algorithm>
#include <tuple>

#include "platform/core/Log.h"
#include "tests/text/TextTestFonts.h"

using namespace engine;

namespace {

// Sums the alpha bytes inside the glyph's rectangle, as a measure of its ink. Pixels are four
// bytes each, so alpha is at (y * width + x) * 4 + 3.
int Coverage(const Font& font, const AtlasGlyph& g) {
    const Texture& page = *font.atlas().PageTexture(g.page);
    int sum = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) sum += page.pixels[(static_cast<size_t>(y) * page.width + x) * 4 + 3];
    return sum;
}

TEST(Font, RasterisesGlyphsOnceIntoAWhiteAtlas) {
    REQUIRE_FONT(font, kDejaVuSans);
    int a = font->GlyphIndex(U'A');
    ASSERT_NE(a, 0);
    const AtlasGlyph* g = font->Rasterize(a, 32);
    ASSERT_NE(g, nullptr);
    const Texture& page = *font->atlas().PageTexture(g->page);
    // Taken before the second request: an unchanged page version shows that the repeat wrote no
    // pixels.
    uint32_t version = page.version;
    EXPECT_GT(g->width, 10);
    EXPECT_GT(g->height, 15);
    EXPECT_LT(g->offsetY, 0);  // above the baseline
    // At least as much ink as twenty fully covered pixels.
    EXPECT_GT(Coverage(*font, *g), 255 * 20);
    EXPECT_EQ(page.pixels[0], 255);  // white; coverage is in alpha only
    // The same glyph at the same size is not drawn again; a new size is.
    EXPECT_EQ(font->Rasterize(a, 32), g);
    EXPECT_EQ(page.version, version);
    const AtlasGlyph* big = font->Rasterize(a, 64);
    ASSERT_NE(big, nullptr);
    // Twice the size should give about twice the height; asking for only one and a half times
    // leaves room for rounding to whole pixels.
    EXPECT_GT(big->height, g->height * 3 / 2);
    EXPECT_GT(font->atlas().PageTexture(big->page)->version, version);
    // Synthesised bold is wider and inkier.
    const AtlasGlyph* bold = font->Rasterize(a, 32, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(bold->width, g->width);
    EXPECT_GT(Coverage(*font, *bold), Coverage(*font, *g));
    // A space has no ink.
    EXPECT_EQ(font->Rasterize(font->GlyphIndex(U' '), 32), nullptr);
}

TEST(Font, AFullPageIsFollowedByANewOneAndEarlierGlyphsStayPut) {
    REQUIRE_FONT(font, kDejaVuSans);
    // Copied by value, so the comparison below uses the place as it was before the other glyphs
    // were added.
    const AtlasGlyph first = *font->Rasterize(font->GlyphIndex(U'W'), 300);
    // The range also takes in the few signs between 'Z' and 'a': 58 characters at size 300, more
    // than one page holds.
    for (char32_t c = U'A'; c <= U'z'; ++c) font->Rasterize(font->GlyphIndex(c), 300);
    ASSERT_GT(font->atlas().pages().size(), 1u);
    const AtlasGlyph* again = font->Rasterize(font->GlyphIndex(U'W'), 300);
    EXPECT_EQ(again->page, first.page);
    EXPECT_EQ(again->x, first.x);
    EXPECT_EQ(again->y, first.y);
}

TEST(Font, TheAtlasStopsGrowingAndReusesThePageUsedLongestAgo) {
    REQUIRE_FONT(font, kDejaVuSans);
    const int w = font->GlyphIndex(U'W');
    const int kept = font->GlyphIndex(U'K');
    const AtlasGlyph* first = font->Rasterize(w, 200);
    ASSERT_NE(first, nullptr);
    // Measured now, because the page holding this glyph is reused during the loop and the pointer
    // should not be read afterwards.
    const int coverage = Coverage(*font, *first);
    // Far more glyphs and sizes than the pages hold; one glyph stays in use all along.
    AtlasGlyph keptPlace{};
    // Fifty-four sizes, 40 to 199, of 26 letters make about 1,400 different glyphs.
    for (int size = 40; size <= 200; size += 3) {
        for (char32_t c = U'A'; c <= U'Z'; ++c) font->Rasterize(font->GlyphIndex(c), size);
        // Asking for this glyph in each round marks its page as recently used, which keeps that
        // page from being the one given up. Size 150 is not among the loop's sizes, so this
        // request alone keeps it in use.
        const AtlasGlyph* k = font->Rasterize(kept, 150);
        ASSERT_NE(k, nullptr);
        if (size == 40) keptPlace = *k;
        EXPECT_LE(font->atlas().pages().size(), static_cast<size_t>(GlyphAtlas::kMaxPages));
    }
    EXPECT_EQ(font->atlas().pages().size(), static_cast<size_t>(GlyphAtlas::kMaxPages));
    // The glyph in steady use never lost its page; the early one did, and comes back whole.
    const AtlasGlyph* k = font->Rasterize(kept, 150);
    EXPECT_EQ(std::make_tuple(k->page, k->x, k->y), std::make_tuple(keptPlace.page, keptPlace.x, keptPlace.y));
    const AtlasGlyph* again = font->Rasterize(w, 200);
    ASSERT_NE(again, nullptr);
    // Equal ink shows that the glyph was drawn again in full, with nothing left over from what the
    // page held before.
    EXPECT_EQ(Coverage(*font, *again), coverage);
}

TEST(Font, MetricsAndKerningScaleWithSize) {
    REQUIRE_FONT(font, kDejaVuSans);
    EXPECT_GT(font->Ascent(40), 30);
    // Descent is measured upwards from the baseline like ascent, so it is negative; a line's
    // height from these two is ascent minus descent.
    EXPECT_LT(font->Descent(40), -5);
    EXPECT_NEAR(font->LineHeight(80), 2 * font->LineHeight(40), 1e-3);
    int a = font->GlyphIndex(U'A'), v = font->GlyphIndex(U'V');
    EXPECT_NEAR(font->Advance(a, 80), 2 * font->Advance(a, 40), 1e-3);
    EXPECT_LT(font->Kerning(a, v, 40), 0);  // "AV" tucks in
}

TEST(Font, MissingGlyphsFallBackThenShowABox) {
    REQUIRE_FONT(comic, kComicNeueBold);
    REQUIRE_FONT(dejavu, kDejaVuSans);
    // U+0627 is in only one of the two fonts. U+F8FF is a private-use character, expected in
    // neither.
    const char32_t alef = 0x0627, pua = 0xF8FF;
    ASSERT_FALSE(comic->HasGlyph(alef));
    ASSERT_TRUE(dejavu->HasGlyph(alef));
    EXPECT_EQ(comic->Resolve(U'a').font, comic.get());
    EXPECT_EQ(comic->Resolve(alef).font, comic.get());
    // With no fallback the font answers for itself with its box glyph, so the caller still has
    // something to draw.
    EXPECT_EQ(comic->Resolve(alef).glyph, Font::kBoxGlyph);
    comic->fallbacks.push_back(dejavu);
    GlyphRef ref = comic->Resolve(alef);
    EXPECT_EQ(ref.font, dejavu.get());
    // A glyph number means something only in the font it came from, so the two travel together and
    // the glyph must be rasterised with that font.
    EXPECT_EQ(ref.glyph, dejavu->GlyphIndex(alef));
    GlyphRef box = comic->Resolve(pua);
    EXPECT_EQ(box.glyph, Font::kBoxGlyph);
    const AtlasGlyph* drawn = box.font->Rasterize(box.glyph, 30);
    ASSERT_NE(drawn, nullptr);
    EXPECT_GT(drawn->height, 15);
    // A fallback list that loops back does not hang.
    dejavu->fallbacks.push_back(comic);
    EXPECT_EQ(comic->Resolve(pua).glyph, Font::kBoxGlyph);
    // Undoes the cycle, so that the two fonts are not left holding each other.
    dejavu->fallbacks.clear();
}

TEST(Font, UnreadableFilesAreRefusedWithAMessage) {
    LogCapture log;
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/Missing.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot open '/nonexistent/Missing.ttf'"), std::string::npos);
    EXPECT_EQ(Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.ttf", error), nullptr);
    EXPECT_NE(error.find("'junk.ttf' is not a TrueType or OpenType font"), std::string::npos);
    EXPECT_EQ(Font::FromBytes({}, "empty.ttf", error), nullptr);
    // A folder opens as a stream but holds no bytes to read.
    EXPECT_EQ(Font::Load(PS_SOURCE_DIR, error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // One logged message for each refusal: the missing file, the junk bytes, the empty bytes and
    // the folder.
    EXPECT_EQ(log.Count("Font:"), 4);
}

}  // namespace
