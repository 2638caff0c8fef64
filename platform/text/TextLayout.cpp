/*
 * Breaks styled runs into lines, places their glyphs in a box and turns them into textured quads.
 * Build goes in a fixed order: runs become items with advances and kerning, prefix sums make the
 * width of a range cheap, BreakParagraph cuts paragraphs into item ranges, and a last loop sets
 * the pens from alignment and line metrics. Items are taken as already in display order, so
 * right-to-left paragraphs are broken from their right end but still placed left to right.
 * EmitQuads and LinkAt read the glyphs left by the last Build.
 */
#include "platform/text/TextLayout.h"

#include <cmath>

namespace engine {

namespace {

// A no-break space (U+00A0) is not listed, so a line is neither broken nor trimmed at one.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsRtlLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

}  // namespace

bool IsRightToLeftText(std::u32string_view text) {
    for (char32_t c : text)
        if (IsRtlLetter(c)) return true;
    return false;
}

void TextLayout::Clear() {
    glyphs_.clear();
    items_.clear();
    prefix_.clear();
    lines_.clear();
    lineCount_ = 0;
    preferred_ = {};
    overflows_ = false;
    brokeInsideWord_ = false;
}

float TextLayout::Width(int begin, int end) const {
    if (end <= begin) return 0;
    // The first item's kerning is left out, because at a line's start it has no left neighbour.
    // Advances of 10 with kerning 0, -1, -2 give prefixes 0, 10, 19, 27, so items 1 and 2 measure
    // 27 - 10 + 1 = 18.
    return prefix_[static_cast<size_t>(end)] - prefix_[static_cast<size_t>(begin)] -
           items_[static_cast<size_t>(begin)].kernBefore;
}

void TextLayout::BreakParagraph(int begin, int end, bool rightToLeft, float maxWidth, bool breakWords,
                                std::vector<Line>& lines) {
    const int n = end - begin;
    if (n == 0) {
        // An empty range keeps a blank line in the layout, so it still takes up height.
        lines.push_back({begin, begin});
        return;
    }
    // Scan positions k run 0..n; a scan segment [a, b) maps to display items. Right-to-left
    // paragraphs are scanned from their right end, so the first line is the rightmost part.
    auto segment = [&](int a, int b) -> Line {
        // With ten items from 0, scan range 0 to 4 is items 6 to 10 when read from the right.
        return rightToLeft ? Line{end - b, end - a} : Line{begin + a, begin + b};
    };
    auto at = [&](int k) -> const Item& {
        return items_[static_cast<size_t>(rightToLeft ? end - 1 - k : begin + k)];
    };
    auto width = [&](int a, int b) {
        Line l = segment(a, b);
        return Width(l.begin, l.end);
    };
    // Spaces at the edge of a line take no room.
    auto trimmed = [&](int a, int b) {
        while (b > a && IsSpace(at(b - 1).cp)) --b;
        while (a < b && IsSpace(at(a).cp)) ++a;
        return segment(a, b);
    };
    int start = 0;
    while (start < n) {
        int lastSpace = -1;
        int k = start;
        bool broke = false;
        for (; k < n; ++k) {
            if (IsSpace(at(k).cp)) {
                lastSpace = k;
                continue;
            }
            // k > start puts at least one item on a line however narrow the box is, so the outer
            // loop moves on.
            if (k > start && width(start, k + 1) > maxWidth + 0.001f) {
                if (lastSpace <= start && !breakWords) {
                    // Keep the word whole: the line runs on to the next space.
                    while (k < n && !IsSpace(at(k).cp)) ++k;
                    if (k == n) break;
                    // The next word that does not fit will cut at this space.
                    lastSpace = k;
                    continue;
                }
                // The last space is preferred: in "hello world" with the overflow at 8 the cut is
                // 5, and the next line starts at 6, past the space.
                int cut = lastSpace > start ? lastSpace : k;
                if (cut == k) brokeInsideWord_ = true;
                lines.push_back(trimmed(start, cut));
                start = cut;
                while (start < n && IsSpace(at(start).cp)) ++start;
                broke = true;
                break;
            }
        }
        if (!broke) {
            lines.push_back(trimmed(start, n));
            start = n;
        }
    }
}

void TextLayout::Build(const std::vector<TextRun>& runs, const Font& font, const TextLayoutSettings& settings) {
    Clear();
    // Items in display order, with the kerning each one takes from its left neighbour.
    for (size_t r = 0; r < runs.size(); ++r) {
        for (char32_t cp : runs[r].text) {
            Item item{cp, {}, static_cast<int>(r), 0, 0};
            if (cp != U'\n') {
                item.ref = font.Resolve(cp);
                float size = runs[r].style.size;
                item.advance = item.ref.font->Advance(item.ref.glyph, size);
                if (runs[r].style.bold && !IsSpace(cp)) item.advance += Font::BoldExtra(size);
                if (!items_.empty()) {
                    const Item& prev = items_.back();
                    // Kerning needs one font and one size on both sides; a mere change of colour
                    // between runs does not stop it.
                    if (prev.cp != U'\n' && prev.ref.font == item.ref.font && prev.run >= 0 &&
                        runs[static_cast<size_t>(prev.run)].style.size == size)
                        item.kernBefore = item.ref.font->Kerning(prev.ref.glyph, item.ref.glyph, size);
                }
            }
            items_.push_back(item);
        }
    }
    prefix_.assign(items_.size() + 1, 0);
    for (size_t i = 0; i < items_.size(); ++i) prefix_[i + 1] = prefix_[i] + items_[i].advance + items_[i].kernBefore;

    const float maxWidth = settings.wrap && settings.width > 0 ? settings.width : 1e30f;
    int paraStart = 0;
    const int n = static_cast<int>(items_.size());
    for (int i = 0; i <= n; ++i) {
        // The end of the items closes the last paragraph as a newline would. Empty text thus gives
        // one blank line, and a final newline adds one.
        if (i == n || items_[static_cast<size_t>(i)].cp == U'\n') {
            bool rtl = false;
            // One right-to-left letter anywhere is enough to scan the paragraph from the right.
            for (int k = paraStart; k < i && !rtl; ++k) rtl = IsRtlLetter(items_[static_cast<size_t>(k)].cp);
            BreakParagraph(paraStart, i, rtl, maxWidth, settings.breakWords, lines_);
            paraStart = i + 1;
        }
    }

    // Line metrics come from the main font at the largest size on the line.
    const float baseSize = runs.empty() ? 40.0f : runs.front().style.size;
    struct Metrics {
        float ascent, descent, advance;
    };
    std::vector<Metrics> metrics;
    metrics.reserve(lines_.size());
    // Ascent 30, descent -10 and gap 5 at spacing 1 advance 45 a line; two such lines total 85,
    // since the last counts 40.
    float total = 0;
    float widest = 0;
    for (const Line& line : lines_) {
        float size = 0;
        for (int k = line.begin; k < line.end; ++k)
            size = std::max(size, runs[static_cast<size_t>(items_[static_cast<size_t>(k)].run)].style.size);
        if (size <= 0) size = baseSize;
        Metrics m{font.Ascent(size), font.Descent(size), font.LineHeight(size) * settings.lineSpacing};
        metrics.push_back(m);
        total += m.advance;
        widest = std::max(widest, Width(line.begin, line.end));
    }
    // The last line needs only its ink height, not the gap below it.
    if (!metrics.empty()) total -= metrics.back().advance - (metrics.back().ascent - metrics.back().descent);
    lineCount_ = static_cast<int>(lines_.size());
    preferred_ = {widest, total};
    // A width of zero or less means no limit; height has no such case.
    overflows_ = total > settings.height + 0.5f || (settings.width > 0 && widest > settings.width + 0.5f);

    // Alignment is read as a 3 by 3 grid, row by row: 5 is column 2, row 1. y runs up, so with
    // height 100 and total 40 the top is 100, 70 or 40 for rows 0, 1 and 2.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    float top = settings.height;
    if (row == 1) top = (settings.height + total) / 2;
    if (row == 2) top = total;

    float y = top;
    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        const Metrics& m = metrics[l];
        float baseline = y - m.ascent;
        float w = Width(line.begin, line.end);
        float x = 0;
        if (column == 1) x = (settings.width - w) / 2;
        if (column == 2) x = settings.width - w;
        for (int k = line.begin; k < line.end; ++k) {
            const Item& item = items_[static_cast<size_t>(k)];
            if (k > line.begin) x += item.kernBefore;
            const TextStyle& style = runs[static_cast<size_t>(item.run)].style;
            LaidGlyph g;
            g.ref = item.ref;
            g.codePoint = item.cp;
            g.pen = {x, baseline};
            // The cell takes its height from the main font even for a fallback glyph, so hit areas
            // of one size line up.
            g.cell = {x, baseline + font.Descent(style.size), item.advance, font.Ascent(style.size) - font.Descent(style.size)};
            g.size = style.size;
            g.color = style.color;
            g.bold = style.bold;
            g.link = style.link;
            glyphs_.push_back(g);
            x += item.advance;
        }
        y -= m.advance;
    }
}

// Spaces trimmed at line edges have no cell and cannot be hit; those inside a line can.
int TextLayout::LinkAt(Vec2 point) const {
    for (const LaidGlyph& g : glyphs_)
        if (g.link >= 0 && g.cell.Contains(point)) return g.link;
    return -1;
}

void TextLayout::EmitQuads(float pixelScale, std::vector<GlyphQuad>& out) const {
    for (const LaidGlyph& g : glyphs_) {
        if (IsSpace(g.codePoint) || !g.ref.font) continue;
        int pixelSize = std::max(1, static_cast<int>(std::lround(g.size * pixelScale)));
        // The entry is used up before the next Rasterize, which may erase it.
        const AtlasGlyph* a = g.ref.font->Rasterize(g.ref.glyph, pixelSize, g.bold);
        if (!a) continue;
        // Layout units per bitmap pixel; exact for the rounded pixel size.
        float k = g.size / static_cast<float>(pixelSize);
        float left = g.pen.x + static_cast<float>(a->offsetX) * k;
        // offsetY counts down from the baseline while layout y runs up, hence the minus: an offset
        // of -20 at k 0.5 puts the top 10 above the pen.
        float top = g.pen.y - static_cast<float>(a->offsetY) * k;
        float h = static_cast<float>(a->height) * k;
        out.push_back({g.ref.font->atlas().PageTexture(a->page),
                       {left, top - h, static_cast<float>(a->width) * k, h},
                       g.ref.font->atlas().UV(*a),
                       g.color});
    }
}

}  // namespace engine
