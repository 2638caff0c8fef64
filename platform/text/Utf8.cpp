/*
 * Converts between UTF-8 bytes and code points. Decode walks a string by calling Next until the
 * position reaches the end, and Encode builds one by calling Append for each code point. Next
 * moves the position on by at least one byte on every path, which is what ends Decode's loop.
 */
#include "platform/text/Utf8.h"

namespace engine::Utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// The caller must pass pos below text.size(), since the first byte is read before any length
// check.
char32_t Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest value that needs this many bytes. C0 80 decodes to 0, which is below 0x80, so it is
    // refused.
    char32_t minimum = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // The last byte needed sits at pos + extra. With E2 82 ending the text, that index equals the
    // size, so only E2 is consumed here.
    if (pos + static_cast<size_t>(extra) >= text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char d = byte(pos + static_cast<size_t>(i));
        if (!IsContinuation(d)) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are bad bytes like any other: the
    // lead byte becomes U+FFFD and each continuation byte after it does too.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each code point consumes at least one byte, so the byte count is enough room for the result.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(Next(text, pos));
    return out;
}

// The value alone picks the length. U+20AC is split into 4, 6 and 6 bits and gives E2 82 AC.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

}  // namespace engine::Utf8
