/*
 * Decides whether a player's name can be stored and produces the form to store. The bytes must
 * first be well-formed UTF-8, then ICU composes them to NFC, and length, characters and outer
 * spaces are checked on the composed text. The first failed check writes its reason to error and
 * leaves normalised untouched.
 */
#include "server/Names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>

#include "game/core/NameCharacters.h"

namespace server {

namespace {

// Pads to at least four hex digits: 7 gives U+0007, 0x1F600 gives U+1F600.
std::string CodePoint(UChar32 c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // The lead byte gives the number of continuation bytes and the top bits of the code
            // point. For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. Leads C0 and C1
            // could only start overlong forms, so they are refused below.
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must exist before the loop
        // reads it.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Needs the whole code point: E0 80 AF decodes to 0x2F, an overlong form, and ED A0 80 to
        // 0xD800, a surrogate.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool CheckName(std::string_view name, std::string& normalised, std::string& error) {
    if (!IsUtf8(name)) {
        error = "the name is not UTF-8 text";
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        error = "names cannot be checked on this server (no Unicode data)";
        return false;
    }
    const icu::UnicodeString raw = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    const icu::UnicodeString text = nfc->normalize(raw, status);
    if (U_FAILURE(status)) {
        error = "the name cannot be normalised";
        return false;
    }
    // Counts code points, not UTF-16 units, and only after composing, so "e" with a combining
    // acute counts as one.
    const int32_t length = text.countChar32();
    if (length == 0) {
        error = "the name is empty";
        return false;
    }
    if (length > PlayerNames::kMaxLength) {
        error = "the name is " + std::to_string(length) + " characters long, more than " + std::to_string(PlayerNames::kMaxLength);
        return false;
    }
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (PlayerNames::IsNameCharacter(static_cast<char32_t>(c))) continue;
        if (u_iscntrl(c) || u_charType(c) == U_FORMAT_CHAR)
            error = "the name holds the control or format character " + CodePoint(c);
        else
            error = "the name holds " + CodePoint(c) + ", which is not a letter, digit, space, '_' or '-' the game can draw";
        return false;
    }
    // The empty name has already been refused, so both positions exist.
    if (text.char32At(0) == ' ' || text.char32At(text.length() - 1) == ' ') {
        error = "the name starts or ends with a space";
        return false;
    }
    // toUTF8String appends, so old contents would otherwise stay in front of the name.
    normalised.clear();
    text.toUTF8String(normalised);
    return true;
}

}  // namespace server
