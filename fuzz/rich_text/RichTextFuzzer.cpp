// Rich-text markup: any bytes parse; the runs hold exactly the plain text, and every link
// index names a link id.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/RichTextMarkup.h"
#include "platform/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view markup(reinterpret_cast<const char*>(data), size);
    engine::TextStyle base;
    engine::ParsedRichText parsed;
    engine::ParseRichText(markup, base, parsed);
    std::u32string joined;
    for (const engine::TextRun& run : parsed.runs) {
        if (run.text.empty()) std::abort();
        if (run.style.link < -1 || run.style.link >= static_cast<int>(parsed.linkIds.size())) std::abort();
        if (!(run.style.size > 0)) std::abort();
        joined += run.text;
    }
    if (engine::Utf8::Encode(joined) != parsed.plainText) std::abort();
    if (parsed.plainText.size() > size * 3) std::abort();  // U+FFFD for a bad byte is 3 bytes
    return 0;
}
