/*
 * Lays out a label's text and emits its glyphs as quads. Layout and Populate both go through
 * Rebuild, which returns at once while the text and the other inputs are unchanged. Otherwise it
 * gets styled runs from MakeRuns, which subclasses override, builds the layout and, under best
 * fit, searches for a smaller size. The cached members are mutable, so const queries can refresh
 * them.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Maths.h"
#include "platform/object/Engine.h"
#include "platform/ui/UISystem.h"
#include "platform/text/Utf8.h"

namespace engine {

const Font* Text::usedFont() const {
    if (font) return font.get();
    if (auto* ui = engine().FindService<UISystem>()) return ui->defaultFont().get();
    return nullptr;
}

void Text::MakeRuns(const TextStyle& base, std::vector<TextRun>& runs) const {
    runs.clear();
    runs.push_back({Utf8::Decode(text), base});
}

void Text::Rebuild(const Rect& rect) const {
    const Font* f = usedFont();
    LayoutInputs inputs{f, fontSize, minSize, lineSpacing, {rect.width, rect.height}, alignment, wrap, breakWords, bestFit, color};
    // Any new property that affects the layout must join LayoutInputs, or changing it leaves the
    // old layout in place.
    if (cacheValid_ && cachedText_ == text && cachedInputs_ == inputs) return;
    cacheValid_ = true;
    cachedText_ = text;
    cachedInputs_ = inputs;
    shownSize_ = fontSize;
    // The empty layout is cached as well. A font that turns up later differs from the stored null
    // pointer and causes a rebuild.
    if (!f) {
        layout_.Clear();
        return;
    }
    TextLayoutSettings settings{rect.width, rect.height, alignment, wrap, lineSpacing, breakWords};
    auto build = [&](float s) {
        TextStyle base;
        base.size = s;
        base.color = color;
        MakeRuns(base, runs_);
        // Sizes set by tags scale with the label under best fit.
        if (s != fontSize && fontSize > 0)
            for (TextRun& run : runs_)
                if (run.style.size != s) run.style.size *= s / fontSize;
        layout_.Build(runs_, *f, settings);
    };
    build(fontSize);
    // The full size is tried first, so the search runs only when the text overflows and there is
    // room to shrink.
    if (!bestFit || !layout_.overflows() || minSize >= fontSize) return;
    // Largest whole size that fits, between minSize and fontSize.
    int lo = static_cast<int>(std::ceil(std::max(1.0f, minSize)));
    // fontSize itself has already failed, so a size of 40 starts the search at 39.
    int hi = static_cast<int>(std::floor(fontSize)) - 1;
    // If no size fits, the smallest one is used and the text still overflows.
    int best = lo;
    while (lo <= hi) {
        // With bounds 10 and 39 the first try is 24. If it fits, the search goes on from 25 to 39,
        // otherwise from 10 to 23.
        int mid = (lo + hi) / 2;
        build(static_cast<float>(mid));
        if (layout_.overflows()) {
            hi = mid - 1;
        } else {
            best = mid;
            lo = mid + 1;
        }
    }
    shownSize_ = static_cast<float>(best);
    // The last size tried may not be the best one, so the layout is built once more.
    build(shownSize_);
}

const TextLayout& Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect rect = rt ? rt->CanvasRect() : Rect{};
    Rebuild(rect);
    return layout_;
}

float Text::shownSize() const {
    // shownSize_ is current only after a rebuild check.
    Layout();
    return shownSize_;
}

void Text::Populate(UIDrawContext& context) {
    const Rect& rect = context.rect();
    Rebuild(rect);
    quads_.clear();
    layout_.EmitQuads(context.pixelScale(), quads_);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The glyph drawn again around a circle of the rim's radius, under the glyph: twelve
        // copies keep the rim round at the widths labels use.
        constexpr int kCopies = 12;
        // The whole rim is added before any glyph, so one letter's rim cannot cover its neighbour.
        for (int k = 0; k < kCopies; ++k) {
            const float angle = 2 * Mathf::PI * static_cast<float>(k) / kCopies;
            const Vec2 offset{Maths::Cos(angle) * outlineWidth, Maths::Sin(angle) * outlineWidth};
            for (const GlyphQuad& q : quads_) {
                Color rim = outlineColor;
                rim.a *= q.color.a;
                Rect r{rect.x + q.rect.x + offset.x, rect.y + q.rect.y + offset.y, q.rect.width, q.rect.height};
                context.AddRect(r, q.uv, q.texture, rim);
            }
        }
    }
    for (const GlyphQuad& q : quads_) {
        // Quads are relative to the label's rectangle and are moved to its place here.
        Rect r{rect.x + q.rect.x, rect.y + q.rect.y, q.rect.width, q.rect.height};
        context.AddRect(r, q.uv, q.texture, q.color);
    }
}

}  // namespace engine
