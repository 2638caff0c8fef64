// Build-time tool: writes one skin's copy of an SVG by replacing the placeholder colours with
// that skin's palette, so one drawing serves every skin.
//
//   ps_palette PALETTES.json SKIN IN.svg OUT.svg
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Accepts just the long form, a # and six hex digits; "#fff" is refused. The size test comes
// first, so the indexing below stays in bounds.
bool IsHexColour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: ps_palette PALETTES.json SKIN IN.svg OUT.svg\n";
        return 2;
    }
    const std::string palettePath = argv[1], inPath = argv[3], outPath = argv[4];
    std::string paletteText, svg;
    if (!ReadFile(palettePath, paletteText)) {
        std::cerr << "ps_palette: cannot read " << palettePath << "\n";
        return 1;
    }
    if (!ReadFile(inPath, svg)) {
        std::cerr << "ps_palette: cannot read " << inPath << "\n";
        return 1;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test checks first.
    nlohmann::json palettes = nlohmann::json::parse(paletteText, nullptr, false);
    if (palettes.is_discarded() || !palettes.contains("placeholders") || !palettes.contains("skins")) {
        std::cerr << "ps_palette: " << palettePath << " is not a palette file (needs \"placeholders\" and \"skins\")\n";
        return 1;
    }
    char* end = nullptr;
    long skin = std::strtol(argv[2], &end, 10);
    const auto& skins = palettes["skins"];
    // strtol stops at the first character it cannot use, so "2x" leaves end at the x and is
    // refused instead of being read as 2.
    if (*end != '\0' || skin < 0 || skin >= static_cast<long>(skins.size())) {
        std::cerr << "ps_palette: skin " << argv[2] << " is not in " << palettePath << " (0 to " << skins.size() - 1 << ")\n";
        return 1;
    }
    const auto& colours = skins[static_cast<size_t>(skin)]["colors"];

    // placeholder (lower case) -> replacement
    std::map<std::string, std::string> swaps;
    // Every placeholder slot must have a valid colour in the chosen skin, or the run stops before
    // the output is opened. Keys are lowered to match the lowered text looked up below, while
    // replacements keep their own case. If two slots share a placeholder colour, the later one
    // wins.
    for (auto it = palettes["placeholders"].begin(); it != palettes["placeholders"].end(); ++it) {
        const std::string slot = it.key();
        const std::string from = Lower(it.value().get<std::string>());
        if (!colours.contains(slot) || !IsHexColour(colours[slot].get<std::string>())) {
            std::cerr << "ps_palette: skin " << skin << " has no colour for slot \"" << slot << "\"\n";
            return 1;
        }
        swaps[from] = colours[slot].get<std::string>();
    }

    std::string out;
    out.reserve(svg.size());
    // One pass over the input, appending to a separate string, so replaced text is not scanned
    // again. With swaps a to b and b to c, an a in the drawing ends as b, not c.
    for (size_t i = 0; i < svg.size();) {
        if (svg[i] == '#' && i + 7 <= svg.size()) {
            auto found = swaps.find(Lower(svg.substr(i, 7)));
            // Only whole colours: "#ff00f1" but not a prefix of a longer token.
            bool whole = i + 7 == svg.size() || !std::isxdigit(static_cast<unsigned char>(svg[i + 7]));
            if (found != swaps.end() && whole) {
                out += found->second;
                i += 7;
                continue;
            }
        }
        out += svg[i++];
    }

    std::ofstream o(outPath, std::ios::binary);
    o << out;
    // A failed open leaves the stream in a failed state and the write does nothing, so this test
    // covers the open too.
    if (!o) {
        std::cerr << "ps_palette: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
