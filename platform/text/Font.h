#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

// Where one rasterised glyph sits in an atlas page, at one pixel size.
struct AtlasGlyph {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // pixels of the page, rows top to bottom
    // The bitmap's top-left corner relative to the pen on the baseline, in pixels, y down.
    int offsetX = 0, offsetY = 0;
};

// Glyph bitmaps rasterised on demand into RGBA pages (white, coverage in alpha) that any
// backend can draw. Pages never change size; a full page is followed by a new one, up to
// kMaxPages. After that the least recently used page is cleared and filled again, so memory
// stays flat however many sizes and glyphs a long run shows. A glyph's coordinates stay valid
// until its page is reused: the text drawn last is the last to lose its page, and a frame's
// text would need more than kMaxPages full pages of distinct glyphs to lose its own. A page's
// texture `version` goes up whenever its pixels change.
class GlyphAtlas {
public:
    // A screen of menu text fits in one page of this size; a larger one would hold mostly
    // nothing, twice (the pixels here and the backend's copy).
    static constexpr int kPageSize = 512;
    static constexpr int kPadding = 1;
    static constexpr int kMaxPages = 16;  // 1 MB each

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    // Reserves a w x h area; false if it cannot fit in an empty page, or every page is full
    // and there are kMaxPages of them.
    bool Allocate(int w, int h, int& page, int& x, int& y);
    // Marks a page as just used.
    void Touch(int page) { state_.at(static_cast<size_t>(page)).lastUse = ++useClock_; }
    // The page whose glyphs were used longest ago; -1 without pages.
    int LeastRecentlyUsedPage() const;
    // Empties a page for new glyphs; whatever pointed into it must be dropped by the caller.
    void ClearPage(int page);
    // Copies an 8-bit coverage bitmap into a reserved area.
    void Blit(int page, int x, int y, const uint8_t* coverage, int w, int h, int stride);
    // Texture coordinates of a glyph: min corner and size, v down the page.
    Rect UV(const AtlasGlyph& g) const;
    const Texture* PageTexture(int page) const { return pages_.at(static_cast<size_t>(page)).get(); }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
        uint64_t lastUse = 0;
    };
    bool AllocateIn(PageState& state, int w, int h, int& x, int& y);
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<PageState> state_;
    uint64_t useClock_ = 0;
    std::string name_ = "glyphs";
    friend class Font;
};

class Font;

// The glyph that will show a code point: which font has it and its index there.
// glyph == Font::kBoxGlyph means no font has it and a box is drawn.
struct GlyphRef {
    const Font* font = nullptr;
    int glyph = 0;
};

// A TrueType / OpenType font read with stb_truetype. Sizes are em sizes in the caller's units
// (canvas units for the UI); rasterising takes a whole pixel size. Missing glyphs fall back to
// the fallback fonts in order, then to a drawn box.
class Font {
public:
    static constexpr int kBoxGlyph = -1;

    // Null with a message in error (and on the log) when the file cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    float Ascent(float size) const;   // above the baseline, positive
    float Descent(float size) const;  // below the baseline, negative
    float LineGap(float size) const;
    float LineHeight(float size) const { return Ascent(size) - Descent(size) + LineGap(size); }

    // Index in this font alone; 0 when it lacks the code point.
    int GlyphIndex(char32_t cp) const;
    bool HasGlyph(char32_t cp) const { return GlyphIndex(cp) != 0; }
    // This font, then each fallback (with its own fallbacks), then the box.
    GlyphRef Resolve(char32_t cp) const;
    float Advance(int glyph, float size) const;
    float Kerning(int left, int right, float size) const;
    // Ink box of a glyph relative to the pen on the baseline (x right, y up), in size units.
    Rect GlyphBox(int glyph, float size) const;

    // Rasterises (once while its page lasts) and returns the glyph's atlas place; null for a
    // glyph without ink (a space). Bold is synthesised by thickening the strokes.
    const AtlasGlyph* Rasterize(int glyph, int pixelSize, bool bold = false) const;
    // How far synthesised bold widens a glyph, in size units.
    static float BoldExtra(float size) { return std::max(1.0f, size * 0.04f); }
    GlyphAtlas& atlas() const { return atlas_; }

    std::vector<std::shared_ptr<Font>> fallbacks;

private:
    struct Impl;
    Font();
    float Scale(float size) const;
    bool ResolveIn(char32_t cp, GlyphRef& out, int depth) const;

    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::vector<uint8_t> bytes_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable GlyphAtlas atlas_;
    mutable std::unordered_map<uint64_t, AtlasGlyph> cache_;
    mutable std::vector<std::vector<uint64_t>> pageKeys_;  // the cache keys of each page's glyphs
};

}  // namespace engine
