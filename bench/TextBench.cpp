// Text under hostile input.
//  - Rich-text parsing of stray '<'s (and of closing tags with nothing open) grows linearly with
//    the text: the reported complexity is O(N).
//  - Glyph atlas memory while a long run shows ever new sizes and glyphs: the pages stop at
//    GlyphAtlas::kMaxPages ("atlas_MB" stays flat however many rounds run).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/text/Font.h"
#include "platform/text/RichTextMarkup.h"

using namespace engine;

namespace {

void RichTextStrayOpeners(benchmark::State& state) {
    const std::string markup = std::string(static_cast<size_t>(state.range(0)), '<') + ">";
    ParsedRichText parsed;
    for (auto _ : state) {
        ParseRichText(markup, TextStyle{}, parsed);
        benchmark::DoNotOptimize(parsed.plainText.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RichTextStrayOpeners)->RangeMultiplier(8)->Range(1 << 10, 1 << 21)->Complexity();

void RichTextUnmatchedClosers(benchmark::State& state) {
    std::string markup;
    for (int64_t i = 0; i < state.range(0); ++i) markup += "<b>";
    for (int64_t i = 0; i < state.range(0); ++i) markup += "</size>";
    ParsedRichText parsed;
    for (auto _ : state) {
        ParseRichText(markup, TextStyle{}, parsed);
        benchmark::DoNotOptimize(parsed.plainText.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RichTextUnmatchedClosers)->RangeMultiplier(8)->Range(1 << 8, 1 << 17)->Complexity();

void AtlasManySizesAndGlyphs(benchmark::State& state) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::ifstream(path)) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    std::string error;
    auto font = Font::Load(path, error);
    if (!font) {
        state.SkipWithError(error.c_str());
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // Each round: another size, and glyphs from further along the font.
        const int size = 8 + (round * 37) % 500;
        for (char32_t c = 0x21 + static_cast<char32_t>(round % 400); c < 0x21 + static_cast<char32_t>(round % 400) + 40; ++c)
            benchmark::DoNotOptimize(font->Rasterize(font->GlyphIndex(c), size));
        ++round;
    }
    const double bytes = static_cast<double>(font->atlas().pages().size()) * GlyphAtlas::kPageSize * GlyphAtlas::kPageSize * 4;
    state.counters["atlas_MB"] = bytes / (1 << 20);
    state.counters["rounds"] = round;
}
BENCHMARK(AtlasManySizesAndGlyphs)->Iterations(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
