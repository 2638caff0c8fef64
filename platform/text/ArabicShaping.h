#pragma once
#include <string>
#include <string_view>

namespace engine {

// Turns logical text (as typed, first letter first) into display text for a renderer that
// lays glyphs out left to right: bidi reordering, Arabic letters joined into their
// presentation forms (lam-alef ligatures included), numbers kept in their own order.
// Each line ('\n') is its own paragraph. Text without right-to-left letters comes back
// unchanged.
//   showTashkeel: keep the vowel marks (harakat); off drops them.
//   useHinduNumbers: show digits as Eastern Arabic digits.
namespace ArabicFixer {
std::string Fix(std::string_view text, bool showTashkeel = false, bool useHinduNumbers = false);
}

}  // namespace engine
