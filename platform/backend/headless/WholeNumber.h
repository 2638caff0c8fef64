#pragma once
#include <string>

namespace engine {

// Reads a whole decimal number (an optional leading '-', then digits, nothing else) from lo to
// hi into out. False, leaving out alone, for anything else: empty text, a '+', spaces, trailing
// characters, or a value out of range. For command lines and runner scripts.
bool ParseWholeNumber(const std::string& text, long long lo, long long hi, long long& out);

}  // namespace engine
