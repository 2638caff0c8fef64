/*
 * Checks typed text against a strict grammar before any conversion, then builds the value. Both
 * integer readers share one digit accumulator that stops before overflow and apply the caller's
 * limits afterwards. The float reader leaves the conversion to strtof and uses what the grammar
 * check learned to explain a result of infinity or zero.
 */
#include "platform/core/DecimalNumber.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The magnitude of a run of digits, if it fits in unsigned 64 bits.
bool ReadDigits(std::string_view digits, unsigned long long& out) {
    // Without this an empty run would read as 0.
    if (digits.empty()) return false;
    unsigned long long v = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        // Tested before multiplying, because a wrapped product could look valid. With v =
        // 1844674407370955161 the limit for digit 5 equals v, so it fits; for digit 6 the limit is
        // one less, so it is refused.
        if (v > (~0ULL - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

// Where the digits of a run starting at i end.
size_t SkipDigits(std::string_view s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// True when text is a number in the documented form; nonZero tells whether its digits before
// the exponent hold anything but zeros.
bool IsDecimalNumber(std::string_view s, bool& nonZero) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const size_t intStart = i;
    i = SkipDigits(s, i);
    size_t digits = i - intStart;
    // Lets the float reader tell a written zero from an underflow: "0.00e5" leaves this false,
    // "0.01" sets it true.
    nonZero = s.substr(intStart, i - intStart).find_first_not_of('0') != std::string_view::npos;
    if (i < s.size() && s[i] == '.') {
        const size_t fracStart = ++i;
        i = SkipDigits(s, i);
        digits += i - fracStart;
        nonZero = nonZero || s.substr(fracStart, i - fracStart).find_first_not_of('0') != std::string_view::npos;
    }
    // Counts both sides of the point together, so "5." and ".5" pass while "-" and "." fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t expStart = i;
        i = SkipDigits(s, i);
        if (i == expStart) return false;
    }
    return i == s.size();
}

}  // namespace

bool ParseWholeNumber(std::string_view text, long long lo, long long hi, long long& out, WholeNumberFault* fault) {
    auto refuse = [fault](WholeNumberFault why) {
        if (fault) *fault = why;
        return false;
    };
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // The form is settled here, so a later ReadDigits failure can only mean overflow. A lone "-"
    // leaves no digits and ends here too.
    if (digits.empty() || SkipDigits(digits, 0) != digits.size()) return refuse(WholeNumberFault::NotWhole);
    const WholeNumberFault outside = negative ? WholeNumberFault::TooSmall : WholeNumberFault::TooLarge;
    unsigned long long magnitude = 0;
    if (!ReadDigits(digits, magnitude)) return refuse(outside);  // beyond 64 bits
    constexpr unsigned long long kMaxPositive = static_cast<unsigned long long>(~0ULL >> 1);
    long long v = 0;
    if (negative) {
        // The negative side reaches one further than the positive: 9223372036854775808 is accepted
        // only after a '-'.
        if (magnitude > kMaxPositive + 1) return refuse(outside);
        // Negated in unsigned arithmetic, so the most negative value needs no signed overflow.
        v = magnitude == kMaxPositive + 1 ? -static_cast<long long>(kMaxPositive) - 1
                                          : -static_cast<long long>(magnitude);
    } else {
        if (magnitude > kMaxPositive) return refuse(outside);
        v = static_cast<long long>(magnitude);
    }
    if (v < lo) return refuse(WholeNumberFault::TooSmall);
    if (v > hi) return refuse(WholeNumberFault::TooLarge);
    out = v;
    return true;
}

bool ParseUnsignedNumber(std::string_view text, unsigned long long hi, unsigned long long& out) {
    unsigned long long v = 0;
    if (!ReadDigits(text, v) || v > hi) return false;
    out = v;
    return true;
}

bool ParseFloatNumber(std::string_view text, float& out, std::string* why) {
    auto refuse = [why](const char* what) {
        if (why) *why = what;
        return false;
    };
    bool nonZero = false;
    // Has to come before strtof, which by itself also takes leading spaces, '+', hexadecimal,
    // "inf" and "nan".
    if (!IsDecimalNumber(text, nonZero)) return refuse("is not a decimal number");
    // strtof reads the decimal point of the C locale; the text always has '.'.
    std::string buffer(text);
    const char* point = std::localeconv()->decimal_point;
    if (point && std::string_view(point) != ".")
        if (size_t dot = buffer.find('.'); dot != std::string::npos) buffer.replace(dot, 1, point);
    char* end = nullptr;
    const float v = std::strtof(buffer.c_str(), &end);
    if (end != buffer.c_str() + buffer.size()) return refuse("is not a decimal number");
    // The grammar admits no spelled-out infinity, so one here comes from overflow.
    if (std::isinf(v)) return refuse("is beyond the largest float (3.40282e38)");
    if (v == 0 && nonZero)
        return refuse("is too close to zero for a float (the smallest above zero is 1.4013e-45)");
    out = v;
    return true;
}

}  // namespace engine
