/*
 * Turns the system's preferred locales into one of the game's language names.
 * SystemLanguageFromLocales walks SDL's list in order of preference and passes each code to
 * LanguageNameForCode, which cuts it down to the bare language and looks that up in a fixed table.
 */
#include "platform/backend/sdl/SystemLanguage.h"

#include <cctype>
#include <utility>

#include <SDL.h>

namespace engine {

std::string LanguageNameForCode(const std::string& localeLanguage) {
    std::string code;
    for (char c : localeLanguage) {
        // Region, encoding and modifier are dropped: "pt-BR" and "PT_br.UTF-8" both become "pt".
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},   {"fr", "French"},    {"pt", "Portuguese"}, {"es", "Spanish"},  {"de", "German"},
        {"ar", "Arabic"},    {"it", "Italian"},   {"nl", "Dutch"},      {"ru", "Russian"},  {"pl", "Polish"},
        {"tr", "Turkish"},   {"sv", "Swedish"},   {"da", "Danish"},     {"nb", "Norwegian"}, {"no", "Norwegian"},
        {"fi", "Finnish"},   {"cs", "Czech"},     {"el", "Greek"},      {"he", "Hebrew"},   {"hu", "Hungarian"},
        {"ro", "Romanian"},  {"uk", "Ukrainian"}, {"ja", "Japanese"},   {"ko", "Korean"},   {"zh", "Chinese"},
        {"th", "Thai"},      {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"ca", "Catalan"}, {"eu", "Basque"},
        {"bg", "Bulgarian"}, {"is", "Icelandic"}, {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"et", "Estonian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"}, {"hr", "Croatian"},   {"sr", "Serbian"},  {"af", "Afrikaans"},
        {"be", "Belarusian"}, {"fa", "Persian"},  {"hi", "Hindi"},
    };
    // The whole code must match, so the three-letter "fil" is not taken for "fi".
    for (const auto& [c, name] : names)
        if (code == c) return name;
    return "Unknown";
}

std::string SystemLanguageFromLocales() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string result = "English";
    if (locales) {
        // The list ends with an entry whose language is null.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = LanguageNameForCode(l->language);
            if (name != "Unknown") {
                result = name;
                break;
            }
            // With "xx" then "fr" the result is "Unknown" at first, then "French"; with "xx" alone
            // it stays "Unknown".
            if (l == locales) result = name;  // an unnamed first choice still beats the default
        }
        SDL_free(locales);
    }
    return result;
}

}  // namespace engine
