#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A plain label. Without a font it uses the UI service's default font (and draws nothing if
// there is none); its text is still readable by game code and the runner.
//   fontSize: em size in canvas units.
//   wrap: break lines at word boundaries to fit the width (off: lines run past the edges).
//   breakWords: a word wider than the line is cut (on) or kept whole, overflowing (off), so
//     best fit shrinks the label until its longest word fits.
//   bestFit: shrink the size, down to minSize, until the text fits the rectangle; never grows
//     past fontSize.
//   outlineWidth, outlineColor: a rim of that width (canvas units; 0 for none) drawn behind
//     every glyph, so a label keeps its contrast over a bright and a dark background alike. The
//     rim takes each glyph's alpha too, so a fading label fades its rim with it. Layout and hit
//     tests ignore it.
class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool breakWords = false;
    float lineSpacing = 1;
    bool bestFit = false;
    float minSize = 10;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};

    void Populate(UIDrawContext& context) override;

    // The layout for the current text and rectangle (rectangle coordinates, origin bottom-left),
    // rebuilt only when something it depends on has changed.
    const TextLayout& Layout() const;
    // The size the text is laid out at (below fontSize under best fit).
    float shownSize() const;
    const Font* usedFont() const;

protected:
    // Styled runs for the current text; a plain label makes one run.
    virtual void MakeRuns(const TextStyle& base, std::vector<TextRun>& runs) const;
    // Marks the layout stale when something a subclass owns changes.
    void Invalidate() { cacheValid_ = false; }

private:
    void Rebuild(const Rect& rect) const;

    mutable TextLayout layout_;
    mutable std::vector<TextRun> runs_;
    mutable std::vector<GlyphQuad> quads_;
    mutable bool cacheValid_ = false;
    // What the layout was built from, besides the text (kept apart so that checking it copies
    // no string).
    struct LayoutInputs {
        const Font* font = nullptr;
        float size = 0, minSize = 0, lineSpacing = 0;
        Vec2 rect{};
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true, breakWords = false, bestFit = false;
        Color color;
        bool operator==(const LayoutInputs&) const = default;
    };
    mutable std::string cachedText_;
    mutable LayoutInputs cachedInputs_;
    mutable float shownSize_ = 40;
};

}  // namespace engine
