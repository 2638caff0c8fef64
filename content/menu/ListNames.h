#pragma once
#include <string>
#include <string_view>

namespace engine {
class Random;
}

namespace content::menu {

// Whether name can go on the world lists as the server takes names: 1 to 16 characters, each a
// letter, a digit, a space, '_' or '-', no space at either end. Letters beyond ASCII are let
// through as whole UTF-8 characters; the server has the last word on which scripts it draws.
bool IsListName(std::string_view name);
// A fresh name for the world lists in the language ("en", "fr", "pt", "es", "de"): a word of
// a small list and four digits, "Penguin 4821" say. Always passes IsListName.
std::string RandomListName(engine::Random& random, const std::string& language);

}  // namespace content::menu
