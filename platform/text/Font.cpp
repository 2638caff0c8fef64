/*
 * Loads a font through stb_truetype, measures its glyphs and rasterises them on demand into the
 * pages of a shelf-packed atlas. Rasterize ties the two halves together: it looks in cache_ first,
 * otherwise makes a coverage bitmap, reserves a place with Allocate and copies it in with Blit.
 * When no page has room, the least recently used one is cleared, and pageKeys_ tells which cache
 * entries go with it. cache_, pageKeys_ and the atlas pages must therefore change together, or
 * cached places would point at other glyphs' pixels.
 */
#include "platform/text/Font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace engine {

// --- atlas ----------------------------------------------------------------------------------

bool GlyphAtlas::AllocateIn(PageState& state, int w, int h, int& x, int& y) {
    // The first shelf with room wins. A shelf's height is fixed by the glyph that opened it: one
    // 20 high accepts a glyph 8 high, and the 12 rows under that glyph stay empty until the page
    // is cleared.
    for (Shelf& shelf : state.shelves) {
        if (h <= shelf.height && shelf.x + w <= kPageSize) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += w;
            return true;
        }
    }
    // Width needs no test here, as Allocate has already refused anything wider than a page.
    if (state.nextY + h > kPageSize) return false;
    state.shelves.push_back({state.nextY, h, w});
    x = 0;
    y = state.nextY;
    state.nextY += h;
    return true;
}

bool GlyphAtlas::Allocate(int w, int h, int& page, int& x, int& y) {
    // Padding goes on the right and bottom, so x and y are the glyph's own corner and the largest
    // glyph is 511 pixels a side.
    int pw = w + kPadding, ph = h + kPadding;
    if (pw > kPageSize || ph > kPageSize) return false;
    for (size_t i = 0; i < state_.size(); ++i) {
        if (AllocateIn(state_[i], pw, ph, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    pages_.push_back(Texture::Create(name_ + " " + std::to_string(pages_.size()), kPageSize, kPageSize, {}));
    // White everywhere; coverage lives in alpha, so a tint colours the glyph.
    auto& px = pages_.back()->pixels;
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    // pages_ and state_ grow together, so one index serves both.
    state_.emplace_back();
    page = static_cast<int>(pages_.size() - 1);
    return AllocateIn(state_.back(), pw, ph, x, y);
}

int GlyphAtlas::LeastRecentlyUsedPage() const {
    int best = -1;
    for (size_t i = 0; i < state_.size(); ++i)
        if (best < 0 || state_[i].lastUse < state_[static_cast<size_t>(best)].lastUse) best = static_cast<int>(i);
    return best;
}

void GlyphAtlas::ClearPage(int page) {
    PageState& state = state_.at(static_cast<size_t>(page));
    state.shelves.clear();
    state.nextY = 0;
    Texture& t = *pages_.at(static_cast<size_t>(page));
    // Alpha alone is cleared; the white set up in Allocate has to remain for tinting.
    for (size_t i = 3; i < t.pixels.size(); i += 4) t.pixels[i] = 0;
    ++t.version;
}

void GlyphAtlas::Blit(int page, int x, int y, const uint8_t* coverage, int w, int h, int stride) {
    Texture& t = *pages_.at(static_cast<size_t>(page));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            t.pixels[(static_cast<size_t>(y + row) * kPageSize + static_cast<size_t>(x + col)) * 4 + 3] =
                coverage[row * stride + col];
    ++t.version;
}

Rect GlyphAtlas::UV(const AtlasGlyph& g) const {
    const float s = 1.0f / kPageSize;
    return {g.x * s, g.y * s, g.width * s, g.height * s};
}

// --- font -----------------------------------------------------------------------------------

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    auto refuse = [&](const std::string& message) {
        Log::Error(message);
        error = message;
        return std::shared_ptr<Font>();
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("Font: cannot open '" + path + "'");
    // A folder opens as a stream too, reports a huge length and fails on reading.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return refuse("Font: cannot read '" + path + "': not a file");
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // A length of -1 from a failed tellg becomes an empty buffer, which FromBytes refuses.
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), length);
    std::string name = path.substr(path.find_last_of('/') + 1);
    return FromBytes(std::move(bytes), name, error);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    std::shared_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer into this buffer, so the bytes move into the font before it is
    // initialised and must not be resized or replaced afterwards.
    font->bytes_ = std::move(bytes);
    font->name_ = std::move(name);
    font->atlas_.name_ = "glyphs " + font->name_;
    // stb_truetype trusts offsets inside the file; refuse anything too small to hold a table
    // directory before handing it over.
    int offset = font->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->bytes_.data(), offset)) {
        std::string message = "Font: '" + font->name_ + "' is not a TrueType or OpenType font";
        Log::Error(message);
        error = message;
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->ascent_, &font->descent_, &font->lineGap_);
    return font;
}

// Converts font units by the em: with 2048 units per em and size 32 the factor is 1/64, so an
// ascent of 1536 comes out as 24.
float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }
float Font::Ascent(float size) const { return ascent_ * Scale(size); }
float Font::Descent(float size) const { return descent_ * Scale(size); }
float Font::LineGap(float size) const { return lineGap_ * Scale(size); }

int Font::GlyphIndex(char32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)); }

bool Font::ResolveIn(char32_t cp, GlyphRef& out, int depth) const {
    // Index 0 means the font lacks the character, so it counts as false here. The lookup comes
    // before the depth test: a font at depth 9 is still asked, but its fallbacks are not.
    if (int g = GlyphIndex(cp)) {
        out = {this, g};
        return true;
    }
    // Depth guard: a fallback list that loops back on itself must not recurse for ever.
    if (depth > 8) return false;
    for (const auto& f : fallbacks)
        if (f && f->ResolveIn(cp, out, depth + 1)) return true;
    return false;
}

GlyphRef Font::Resolve(char32_t cp) const {
    GlyphRef ref;
    if (ResolveIn(cp, ref, 0)) return ref;
    return {this, kBoxGlyph};
}

float Font::Advance(int glyph, float size) const {
    // Matches the drawn box: a margin of 0.08, the box at 0.44 and 0.08 again make 0.6.
    if (glyph == kBoxGlyph) return size * 0.6f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return advance * Scale(size);
}

// Both indices must come from this font, since an index means nothing in another one. The box is
// no real glyph and has no kerning data.
float Font::Kerning(int left, int right, float size) const {
    if (left == kBoxGlyph || right == kBoxGlyph) return 0;
    return stbtt_GetGlyphKernAdvance(&impl_->info, left, right) * Scale(size);
}

Rect Font::GlyphBox(int glyph, float size) const {
    if (glyph == kBoxGlyph) return {size * 0.08f, 0, size * 0.44f, size * 0.7f};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetGlyphBox(&impl_->info, glyph, &x0, &y0, &x1, &y1)) return {};
    float s = Scale(size);
    return {x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s};
}

namespace {

// A hollow rectangle, for code points that no font has.
std::vector<uint8_t> BoxBitmap(int pixelSize, int& w, int& h, int& ox, int& oy) {
    // At 40 pixels this gives 18 by 28, 3 from the pen, with a stroke of 2. The minimum of 3
    // leaves a hole at the smallest sizes, where the stroke is 1.
    w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.44f)));
    h = std::max(3, static_cast<int>(std::lround(pixelSize * 0.7f)));
    ox = std::max(0, static_cast<int>(std::lround(pixelSize * 0.08f)));
    // Bitmap rows run down, so a top edge h above the baseline stands the box on it.
    oy = -h;
    int stroke = std::max(1, pixelSize / 14);
    std::vector<uint8_t> bmp(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke) bmp[static_cast<size_t>(y * w + x)] = 255;
    return bmp;
}

// Synthesised bold: each pixel takes the strongest coverage of the `extra` pixels to its left.
std::vector<uint8_t> Thicken(const std::vector<uint8_t>& src, int w, int h, int extra, int& outW) {
    outW = w + extra;
    std::vector<uint8_t> dst(static_cast<size_t>(outW * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < outW; ++x) {
            // With extra 1, a row of 200, 50 becomes 200, 200, 50: strokes grow to the right and
            // the left edge stays put.
            uint8_t best = 0;
            for (int k = 0; k <= extra; ++k) {
                int sx = x - k;
                if (sx >= 0 && sx < w) best = std::max(best, src[static_cast<size_t>(y * w + sx)]);
            }
            dst[static_cast<size_t>(y * outW + x)] = best;
        }
    return dst;
}

}  // namespace

const AtlasGlyph* Font::Rasterize(int glyph, int pixelSize, bool bold) const {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 512) pixelSize = 512;  // larger than a sane label; keeps a glyph inside a page
    // glyph + 1 turns the box's -1 into 0. The low half holds the size shifted past the bold bit:
    // glyph 5 at 32 pixels in bold gives 6 above and 65 below.
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(glyph + 1)) << 32) |
                   (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1u : 0u);
    auto found = cache_.find(key);
    if (found != cache_.end()) {
        // A zero width is a remembered refusal: no ink, or too large for a page. Such entries are
        // in no pageKeys_ list, so they outlast page reuse.
        if (found->second.width <= 0) return nullptr;
        atlas_.Touch(found->second.page);
        return &found->second;
    }

    int w = 0, h = 0, ox = 0, oy = 0;
    std::vector<uint8_t> bmp;
    if (glyph == kBoxGlyph) {
        bmp = BoxBitmap(pixelSize, w, h, ox, oy);
    } else {
        float s = Scale(static_cast<float>(pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
        w = x1 - x0;
        h = y1 - y0;
        ox = x0;
        oy = y0;
        if (w > 0 && h > 0) {
            bmp.assign(static_cast<size_t>(w * h), 0);
            stbtt_MakeGlyphBitmap(&impl_->info, bmp.data(), w, h, w, s, s, glyph);
        }
    }
    AtlasGlyph g;
    if (w > 0 && h > 0) {
        if (bold) {
            // The same formula widens the advance in the layout; here it is rounded to whole
            // pixels, so 2.56 at size 64 becomes 3.
            int extra = static_cast<int>(std::lround(BoldExtra(static_cast<float>(pixelSize))));
            int bw = 0;
            bmp = Thicken(bmp, w, h, extra, bw);
            w = bw;
        }
        // A glyph larger than a page (a long ligature at a huge size) is not drawn, as before;
        // it must not push other glyphs out.
        const bool fits = w + GlyphAtlas::kPadding <= GlyphAtlas::kPageSize && h + GlyphAtlas::kPadding <= GlyphAtlas::kPageSize;
        bool placed = fits && atlas_.Allocate(w, h, g.page, g.x, g.y);
        if (fits && !placed) {
            // Every page is full: the one used longest ago starts over, its glyphs forgotten.
            int reuse = atlas_.LeastRecentlyUsedPage();
            if (reuse >= 0) {
                if (static_cast<size_t>(reuse) < pageKeys_.size()) {
                    // Pointers handed out earlier for these glyphs dangle from here on, so callers
                    // must not keep them across another Rasterize.
                    for (uint64_t k : pageKeys_[static_cast<size_t>(reuse)]) cache_.erase(k);
                    pageKeys_[static_cast<size_t>(reuse)].clear();
                }
                atlas_.ClearPage(reuse);
                // The other pages have just turned this size down and an empty page can hold it,
                // so it lands on the cleared one.
                placed = atlas_.Allocate(w, h, g.page, g.x, g.y);
            }
        }
        if (placed) {
            atlas_.Blit(g.page, g.x, g.y, bmp.data(), w, h, w);
            atlas_.Touch(g.page);
            if (pageKeys_.size() <= static_cast<size_t>(g.page)) pageKeys_.resize(static_cast<size_t>(g.page) + 1);
            pageKeys_[static_cast<size_t>(g.page)].push_back(key);
            g.width = w;
            g.height = h;
            g.offsetX = ox;
            g.offsetY = oy;
        }
    }
    // Elements of an unordered_map do not move when it grows, so the pointer lasts until its entry
    // is erased.
    auto& stored = cache_.emplace(key, g).first->second;
    return stored.width > 0 ? &stored : nullptr;
}

}  // namespace engine
