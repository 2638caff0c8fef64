#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 <-> code points. Malformed bytes decode as U+FFFD, one per bad byte (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate or a value past U+10FFFF all
// count each of their bytes), so a damaged string still shows where and how much it is damaged
// instead of vanishing.
namespace Utf8 {

// Decodes the code point at text[pos] and advances pos past it.
char32_t Next(std::string_view text, size_t& pos);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view text);

}  // namespace Utf8
}  // namespace engine
