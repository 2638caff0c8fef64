/*
 * Checks names for the world lists and makes up new ones. The two functions share no state, but
 * every name the generator can build has to pass the check.
 */
#include "content/menu/ListNames.h"

#include "platform/core/Random.h"

namespace content::menu {

bool IsListName(std::string_view name) {
    // Emptiness is tested first because front() and back() are undefined on an empty view.
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    int count = 0;
    for (size_t i = 0; i < name.size(); ++count) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            const bool good = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                              c == '_' || c == '-';
            if (!good) return false;
            ++i;
            continue;
        }
        // A whole UTF-8 character of two or three bytes (the fonts draw no four-byte ones).
        const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : 0;
        // Length 0 marks a byte that cannot start a character. The bounds test must come before
        // the loop that reads the following bytes.
        if (length == 0 || i + length > name.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    // Characters are counted, not bytes: sixteen times "é" is 32 bytes and still passes.
    return count <= 16;
}

std::string RandomListName(engine::Random& random, const std::string& language) {
    struct Words {
        const char* language;
        const char* words[6];
    };
    // Short enough that a word, a space and four digits stay within 16 characters.
    static const Words kWords[] = {
        {"en", {"Penguin", "Iceberg", "Glacier", "Frosty", "Snowy", "Walrus"}},
        {"fr", {"Pingouin", "Banquise", "Glacier", "Flocon", "Givre", "Morse"}},
        {"pt", {"Pinguim", "Iceberg", "Glaciar", "Floco", "Geada", "Morsa"}},
        {"es", {"Pinguino", "Iceberg", "Glaciar", "Copito", "Escarcha", "Morsa"}},
        {"de", {"Pinguin", "Eisberg", "Gletscher", "Flocke", "Frost", "Walross"}},
    };
    // An unknown language falls back to English.
    const Words* table = &kWords[0];
    for (const Words& w : kWords)
        if (language == w.language) table = &w;
    // The upper bounds must be exclusive: words 0 to 5, numbers 1000 to 9999. The longest result,
    // "Gletscher" with its number, has 14 characters.
    const int word = random.Range(0, 6);
    const int digits = random.Range(1000, 10000);
    return std::string(table->words[word]) + " " + std::to_string(digits);
}

}  // namespace content::menu
