#pragma once
#include <string>

namespace engine {

// The game's name for a language ("English", "French", ...) from a locale's language code
// ("en", "fr_CA", "pt-BR"); "Unknown" for a code it does not name.
std::string LanguageNameForCode(const std::string& localeLanguage);

// The system language from SDL's preferred locales (the first that has a name); "English"
// when the system reports none.
std::string SystemLanguageFromLocales();

}  // namespace engine
