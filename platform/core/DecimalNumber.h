#pragma once
#include <string>
#include <string_view>

namespace engine {

// The one reader of numbers that people type: command-line values and runner scripts. Decimal
// only, the same forms everywhere, whatever the C locale says:
//   whole number  an optional '-', then the digits 0-9                    0  -7  0042
//   number        an optional '-'; digits with an optional '.' and fraction digits (at least one
//                 digit in all: "5", "5.", ".5", "2.25"); then optionally 'e' or 'E', an optional
//                 '+' or '-' and digits                                     1  -0.5  1e-3  6.02E+23
// Nothing else is a number: no '+' in front, no spaces, no hexadecimal, no "inf" or "nan", no ','
// for the decimal point, nothing after the last digit.

// Why a whole number was refused, so a message can say which.
enum class WholeNumberFault {
    NotWhole,  // not in the form above
    TooSmall,  // below lo
    TooLarge,  // above hi (however many digits it has)
};

// Reads a whole number from lo to hi into out. False, leaving out alone, for anything else: text
// not in the form above, or a value outside lo..hi; fault (when given) says which.
bool ParseWholeNumber(std::string_view text, long long lo, long long hi, long long& out,
                      WholeNumberFault* fault = nullptr);

// The same for values from 0 to hi of the full unsigned 64-bit range; a '-' is refused.
bool ParseUnsignedNumber(std::string_view text, unsigned long long hi, unsigned long long& out);

// Reads a number as the float nearest to it (correctly rounded), into out. Every finite float,
// written with 9 significant digits, reads back as itself: the largest (3.40282347e38), the
// subnormals down to the smallest (1.40129846e-45) and negative zero ("-0") included.
// False, leaving out alone, with why set to a phrase that can follow the quoted text:
//   "is not a decimal number"                     not in the form above
//   "is beyond the largest float (3.40282e38)"    its magnitude rounds to infinity
//   "is too close to zero for a float ..."        not zero, yet it rounds to 0
bool ParseFloatNumber(std::string_view text, float& out, std::string* why = nullptr);

}  // namespace engine
