#include "platform/core/Quoted.h"

namespace engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

// The length of the valid UTF-8 sequence that starts at s[i], or 0 when s[i] does not start one.
size_t ValidSequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) lo = 0xA0;  // overlong below
        if (b == 0xED) hi = 0x9F;  // surrogates above
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) lo = 0x90;  // overlong below
        if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

// The code point of a valid sequence of 2 to 4 bytes.
unsigned CodePoint(std::string_view s, size_t i, size_t length) {
    unsigned cp = static_cast<unsigned char>(s[i]) & (0xFFu >> (length + 1));
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return cp;
}

// The invisible marks that reorder the text around them (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069): echoed as they are, one could make a message read backwards.
bool IsBidiControl(unsigned cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

void AppendCodePoint(std::string& out, unsigned cp) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

}  // namespace

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            switch (b) {
                case '\\': out += "\\\\"; break;
                case '\'': out += "\\'"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (b < 0x20 || b == 0x7F) AppendHexByte(out, b);
                    else out += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        const size_t length = ValidSequenceLength(text, i);
        if (length == 0) {
            AppendHexByte(out, b);
            ++i;
        } else if (const unsigned cp = CodePoint(text, i, length); cp <= 0x9F || IsBidiControl(cp)) {
            AppendCodePoint(out, cp);  // a C1 control (U+0080 to U+009F) or a bidi control
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '\'';
    return out;
}

}  // namespace engine
