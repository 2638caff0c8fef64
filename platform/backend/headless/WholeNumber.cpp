/*
 * Checks the first character by hand, then lets strtoll convert and verifies that it used the
 * whole text.
 */
#include "platform/backend/headless/WholeNumber.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {

bool ParseWholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll alone would accept leading spaces and a '+'.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || (text[0] == '-' && text.size() > 1)))
        return false;
    // strtoll sets errno on overflow but does not reset it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace engine
