#pragma once
#include <string>
#include <string_view>

namespace server {

// A player's name as the lists show it: 1 to 16 characters, each a letter or digit the game's
// fonts draw (Latin with the Latin-1 letters, Arabic), a space, '_' or '-'. The name is taken in
// Unicode's composed form (NFC), so "e" followed by a combining acute is stored as "é"; controls,
// bidi overrides, emoji and scripts the fonts lack are refused, as are spaces at either end.
// False with the reason in error; normalised holds the name to store.
bool CheckName(std::string_view name, std::string& normalised, std::string& error);

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace server
