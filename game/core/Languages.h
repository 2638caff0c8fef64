#pragma once
#include <array>
#include <string_view>

// The five interface languages, in the chooser's order (the right arrow goes down the list and
// wraps, the left arrow goes up): the code stored under "Language", the name the chooser shows,
// and whether labels use the menu's other font (every language but English does).
struct LanguageEntry {
    std::string_view code;
    std::string_view name;
    bool otherFont;
};

inline constexpr std::array<LanguageEntry, 5> kLanguages = {{
    {"en", "English", false},
    {"fr", "French", true},
    {"pt", "Portuguese", true},
    {"es", "Spanish", true},
    {"de", "German", true},
}};

// Index into kLanguages, or -1 when the code or name is none of the five.
constexpr int LanguageIndexOfCode(std::string_view code) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].code == code) return static_cast<int>(i);
    return -1;
}
constexpr int LanguageIndexOfName(std::string_view name) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].name == name) return static_cast<int>(i);
    return -1;
}
