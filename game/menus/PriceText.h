#pragma once
#include <string>

// A price as the shop shows it: the shortest decimal text that reads back as the same number,
// without a trailing ".0" (100 shows as "100", 99.5 as "99.5", 99.9 as "99.9").
std::string PriceText(float price);
