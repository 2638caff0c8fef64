/*
 * Runs text through FriBidi one paragraph at a time. Fix decodes the UTF-8, cuts it at newlines
 * and puts the results back together; FixLine does the work on one piece. Characters are dropped
 * or replaced before FriBidi sees them, because the type, level and joining arrays run parallel to
 * the filtered line, and its length must hold until the fillers are removed at the end.
 */
#include "platform/text/ArabicShaping.h"

#include <fribidi.h>

#include <vector>

#include "platform/text/Utf8.h"

namespace engine {

namespace {

bool IsTashkeel(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

bool NeedsBidi(const std::u32string& text) {
    for (char32_t c : text)
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
            c == 0x200F || c == 0x202B || c == 0x202E)
            return true;
    return false;
}

std::u32string FixLine(const std::u32string& logical, bool showTashkeel, bool useHinduNumbers) {
    std::u32string line;
    line.reserve(logical.size());
    for (char32_t c : logical) {
        if (!showTashkeel && IsTashkeel(c)) continue;
        if (useHinduNumbers && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        line.push_back(c);
    }
    if (line.empty()) return line;

    const auto len = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // A neutral start lets the first strong character settle the paragraph direction; the call
    // below writes the result into base, which reordering then needs. If that call returns zero,
    // the line goes back filtered but in logical order.
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()))
        return line;
    fribidi_get_joining_types(str.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    FriBidiFlags flags = FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA;
    fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
    // A ligature leaves a filler (U+FEFF) where its second letter was. The text's own U+FEFF
    // is the same code point and stays, so the fillers are told apart by position.
    std::vector<bool> filler(line.size());
    for (size_t i = 0; i < line.size(); ++i) filler[i] = str[i] == FRIBIDI_CHAR_FILL && line[i] != FRIBIDI_CHAR_FILL;
    // Reordering permutes this identity map along with the characters, so map[v] is the logical
    // index shown at place v. Three right-to-left letters give 2, 1, 0. filler is indexed
    // logically, so it has to be looked up through the map.
    std::vector<FriBidiStrIndex> map(line.size());
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<FriBidiStrIndex>(i);
    if (!fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), len, 0, base, levels.data(), str.data(), map.data()))
        return line;

    std::u32string out;
    out.reserve(line.size());
    for (size_t v = 0; v < str.size(); ++v)
        if (!filler[static_cast<size_t>(map[v])]) out.push_back(static_cast<char32_t>(str[v]));
    return out;
}

}  // namespace

namespace ArabicFixer {

std::string Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers) {
    std::u32string logical = Utf8::Decode(text);
    // Without right-to-left text just the digit replacement can still change something; the marks
    // to drop lie inside the ranges NeedsBidi tests.
    if (!NeedsBidi(logical)) {
        if (!useHinduNumbers) return std::string(text);
    }
    std::u32string result;
    size_t start = 0;
    while (true) {
        size_t nl = logical.find(U'\n', start);
        // An empty piece passes through FixLine unchanged, so blank lines and a final newline
        // survive.
        std::u32string para = logical.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        result += FixLine(para, showTashkeel, useHinduNumbers);
        if (nl == std::u32string::npos) break;
        result.push_back(U'\n');
        start = nl + 1;
    }
    return Utf8::Encode(result);
}

}  // namespace ArabicFixer
}  // namespace engine
