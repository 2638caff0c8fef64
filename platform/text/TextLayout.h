#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/text/Font.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float size = 40;
    Color color = Color::White();
    bool bold = false;
    int link = -1;  // index into the text's link ids, -1 outside links
};

// A stretch of text in one style.
struct TextRun {
    std::u32string text;
    TextStyle style;
};

struct TextLayoutSettings {
    float width = 0;   // the rectangle, in layout units
    float height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at word boundaries to fit the width
    float lineSpacing = 1;
    // A word wider than the line is cut where the line ends (on), or kept whole and left to run
    // past the edge (off), which overflows() reports so a best-fit label shrinks instead.
    bool breakWords = true;
};

// One placed glyph. Coordinates are the rectangle's own: origin bottom-left, y up.
struct LaidGlyph {
    GlyphRef ref;
    char32_t codePoint = 0;
    Vec2 pen;   // on the baseline
    Rect cell;  // advance by line height, for hit tests
    float size = 0;
    Color color;
    bool bold = false;
    int link = -1;
};

// A textured quad of one glyph, in the rectangle's coordinates.
struct GlyphQuad {
    const Texture* texture = nullptr;
    Rect rect;
    Rect uv;  // min corner and size, v down the texture
    Color color;
};

// Lines and glyph positions of a piece of text: paragraphs at '\n', word wrapping, alignment
// and line spacing. Text already in display order that reads right to left (shaped Arabic) is
// wrapped from its right end, so its first line is the start of the sentence.
class TextLayout {
public:
    void Build(const std::vector<TextRun>& runs, const Font& font, const TextLayoutSettings& settings);
    void Clear();

    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    int lineCount() const { return lineCount_; }
    // Size the text needs: its widest line and the height of all lines.
    Vec2 preferredSize() const { return preferred_; }
    // The text does not fit the rectangle (too tall, or a line wider than it).
    bool overflows() const { return overflows_; }
    // A line ends inside a word (a word wider than the line was cut).
    bool brokeInsideWord() const { return brokeInsideWord_; }
    // Index of the link whose glyphs cover the point (rectangle coordinates), or -1.
    int LinkAt(Vec2 point) const;

    // Rasterises what is needed and appends one quad per visible glyph. pixelScale is screen
    // pixels per layout unit, so glyphs are rasterised at the size they are seen.
    void EmitQuads(float pixelScale, std::vector<GlyphQuad>& out) const;

private:
    struct Item {
        char32_t cp;
        GlyphRef ref;
        int run;
        float advance;
        float kernBefore;
    };
    struct Line {
        int begin, end;  // items, in display order
    };
    void BreakParagraph(int begin, int end, bool rightToLeft, float maxWidth, bool breakWords, std::vector<Line>& lines);
    float Width(int begin, int end) const;

    std::vector<LaidGlyph> glyphs_;
    std::vector<Item> items_;
    std::vector<float> prefix_;  // prefix sums of advance + kerning, for segment widths
    std::vector<Line> lines_;
    int lineCount_ = 0;
    Vec2 preferred_{};
    bool overflows_ = false;
    bool brokeInsideWord_ = false;
};

// Display text that reads right to left: it holds Arabic or Hebrew letters.
bool IsRightToLeftText(std::u32string_view text);

}  // namespace engine
