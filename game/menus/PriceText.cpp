/*
 * Prints whole prices without decimals and tries rising precision for the others until the text
 * parses back to the same float.
 */
#include "game/menus/PriceText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string PriceText(float price) {
    char buffer[64];
    // Whole numbers are kept out of the loop, where 100 would stop at one digit as "1e+02".
    if (std::isfinite(price) && price == std::trunc(price) && std::fabs(price) < 1e15f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(price));
        return buffer;
    }
    // 99.5 fails to read back at 1 and 2 digits and stops at 3. Nine significant digits are enough
    // for any finite float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(price));
        if (std::strtof(buffer, nullptr) == price) break;
    }
    return buffer;
}
