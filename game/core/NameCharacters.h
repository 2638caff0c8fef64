#pragma once

// What a player's name on the world lists may hold: the game typing it and the server checking
// it use these, so a name typed in the game is one the server takes.
namespace PlayerNames {

constexpr int kMaxLength = 16;  // characters (code points), after composing

// The letters and digits the game's fonts carry (see tools/SubsetFont.py): ASCII, the Latin-1
// letters, Œ œ Ÿ, and the Arabic letters and Arabic-Indic digits.
constexpr bool IsLetterOrDigit(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;  // not × ÷
    if (c == 0x152 || c == 0x153 || c == 0x178) return true;
    if (c >= 0x621 && c <= 0x64A) return c != 0x640;  // not the tatweel, a stretch mark
    if (c >= 0x660 && c <= 0x669) return true;
    return false;
}

// Anywhere in a name (a space not at either end).
constexpr bool IsNameCharacter(char32_t c) { return IsLetterOrDigit(c) || c == ' ' || c == '_' || c == '-'; }

}  // namespace PlayerNames
