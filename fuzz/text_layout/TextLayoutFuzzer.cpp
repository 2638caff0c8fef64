// Text layout with bidi: any bytes, as a label would show them. The first bytes pick the
// settings; the rest goes through the Arabic fixer, the rich-text parser and the layout, and
// is rasterised. The layout places at most one glyph per code point (line breaks and the spaces
// at the ends of wrapped lines take none).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/text/ArabicShaping.h"
#include "platform/text/Font.h"
#include "platform/text/RichTextMarkup.h"
#include "platform/text/TextLayout.h"

namespace {

std::shared_ptr<engine::Font> TheFont() {
    static const std::shared_ptr<engine::Font> font = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        std::string error;
        auto f = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
        if (!f) {
            // Without the font package there is nothing to lay out; say so once and stop.
            std::fprintf(stderr, "text_layout fuzzer: %s (install fonts-dejavu-core)\n", error.c_str());
            std::abort();
        }
        if (auto arabic = engine::Font::Load("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", error))
            f->fallbacks.push_back(arabic);
        else
            std::fprintf(stderr, "text_layout fuzzer: %s (install fonts-noto-core); Arabic shows as boxes\n",
                         error.c_str());
        return f;
    }();
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<engine::Font> font = TheFont();
    if (size < 4) return 0;
    const uint8_t flags = data[0];
    engine::TextLayoutSettings settings;
    settings.width = static_cast<float>(data[1]) * 8;
    settings.height = static_cast<float>(data[2]) * 4;
    settings.alignment = static_cast<engine::TextAnchor>(flags % 9);
    settings.wrap = (flags & 0x10) != 0;
    settings.breakWords = (data[2] & 1) != 0;
    settings.lineSpacing = 0.5f + static_cast<float>(data[3] % 4) * 0.5f;
    std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    std::string shown = engine::ArabicFixer::Fix(text, (flags & 0x20) != 0, (flags & 0x40) != 0);
    engine::TextStyle base;
    base.size = 8 + static_cast<float>(data[3] >> 2);
    engine::ParsedRichText parsed;
    engine::ParseRichText(shown, base, parsed);

    engine::TextLayout layout;
    layout.Build(parsed.runs, *font, settings);
    size_t points = 0;
    for (const engine::TextRun& run : parsed.runs)
        for (char32_t c : run.text)
            if (c != U'\n') ++points;
    if (layout.glyphs().size() > points) std::abort();
    engine::Vec2 preferred = layout.preferredSize();
    if (!std::isfinite(preferred.x) || !std::isfinite(preferred.y)) std::abort();
    for (const engine::LaidGlyph& g : layout.glyphs()) layout.LinkAt(g.pen);

    std::vector<engine::GlyphQuad> quads;
    layout.EmitQuads((flags & 0x80) ? 3.0f : 1.0f, quads);
    return 0;
}
