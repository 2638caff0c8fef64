/*
 * Checks the built assets against the sources they come from. The drawings and manifests under
 * content say what should exist, and the engine's own image, audio and font loaders show that the
 * results can be used. The last test runs the command-line tools on bad input and reads what they
 * print. The asset, source and binary folders arrive as macros, so the assets and tools have to be
 * built before these tests run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/ImageCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFile.h"
#include "platform/text/Font.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = PS_ASSET_DIR;
const fs::path kContent = fs::path(PS_SOURCE_DIR) / "content";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing or malformed manifest makes parse throw, which fails the calling test.
nlohmann::json Manifest(const char* name) {
    return nlohmann::json::parse(ReadAll(kContent / "manifest" / name));
}

}  // namespace

// Every drawing becomes pictures (one per skin where it carries the palette's placeholders),
// and every picture the art manifest names was built.
TEST(ContentPipeline, EveryDrawingIsBuiltAndEveryManifestPictureExists) {
    // Matches #FF00F and one more hex digit in either case, such as #ff00f3. One match anywhere in
    // a drawing makes it a skinned one.
    const std::regex placeholder("#[fF][fF]00[fF][0-9a-fA-F]");
    int drawings = 0;
    for (const auto& e : fs::recursive_directory_iterator(kContent / "art")) {
        if (e.path().extension() != ".svg") continue;
        ++drawings;
        const fs::path rel = fs::relative(e.path(), kContent / "art");
        // The built tree mirrors the source tree: penguin/penguin.svg gives art/penguin/penguin,
        // to which _0.png to _5.png are added, or just .png when there are no placeholders.
        const fs::path stem = kAssets / "art" / rel.parent_path() / rel.stem();
        if (std::regex_search(ReadAll(e.path()), placeholder)) {
            for (int skin = 0; skin < 6; ++skin)
                EXPECT_TRUE(fs::exists(stem.string() + "_" + std::to_string(skin) + ".png")) << rel << " skin " << skin;
        } else {
            EXPECT_TRUE(fs::exists(stem.string() + ".png")) << rel;
        }
    }
    // Without this, an empty art folder would pass, as the loop would have checked nothing.
    EXPECT_GT(drawings, 40);

    std::set<std::string> addresses;
    // Held in a variable because the loop below walks a reference into it.
    const nlohmann::json art = Manifest("art.json");
    for (const auto& a : art["assets"]) {
        const std::string path = a["path"];
        // insert reports false for an address already in the set, so two entries sharing one are
        // caught.
        EXPECT_TRUE(addresses.insert(a["address"].get<std::string>()).second) << "duplicate " << a["address"];
        EXPECT_TRUE(fs::exists(kAssets / path)) << path;
    }
    // The six skins really differ: a skin's penguin is not another's with a new name.
    std::string error;
    // Skins 0 and 4 are the pair compared. Loading is asserted because both pointers are
    // dereferenced below.
    auto first = LoadImageFile((kAssets / "art/penguin/penguin_0.png").string(), error);
    ASSERT_TRUE(first) << error;
    auto other = LoadImageFile((kAssets / "art/penguin/penguin_4.png").string(), error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(first->width, other->width);
    EXPECT_NE(first->pixels, other->pixels);
}

TEST(ContentPipeline, SoundsAreSynthesisedAndReadable) {
    const nlohmann::json sounds = Manifest("sounds.json");
    for (const auto& a : sounds["assets"]) {
        const std::string path = a["path"], address = a["address"];
        std::string error;
        auto clip = LoadAudioFile((kAssets / path).string(), address, error);
        // Stops at the first unreadable sound, since the checks after it need the clip.
        ASSERT_TRUE(clip) << path << ": " << error;
        EXPECT_GT(clip->length(), 0.02) << path;
        float peak = 0;
        // The largest sample on either side of zero: above 0.1 the clip is audible, and above 1.0
        // it would exceed full scale.
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << path << " is silent";
        EXPECT_LE(peak, 1.0f) << path;
        // The music is the one long clip; every other sound has to stay short.
        if (address == "BackgroundMusic") {
            EXPECT_GT(clip->length(), 20.0);
        } else {
            EXPECT_LT(clip->length(), 2.0) << path;
        }
    }
}

TEST(ContentPipeline, FontsCoverTheirLanguages) {
    std::string error;
    // Each load writes to the same error string, so it is checked before the next load.
    auto load = [&error](const char* file) { return Font::Load((kAssets / "fonts" / file).string(), error); };
    auto english = load("ComicNeue-Bold.otf");
    ASSERT_TRUE(english) << error;
    auto latin = load("DejaVuSans-Bold.ttf");
    ASSERT_TRUE(latin) << error;
    auto arabic = load("NotoSansArabic-Bold.ttf");
    ASSERT_TRUE(arabic) << error;
    // UTF-32 gives one element per character, so accented letters are looked up whole; a failure
    // prints the code point.
    for (char32_t c : std::u32string(U"Penguin Shaft 0123456789!?")) EXPECT_TRUE(english->HasGlyph(c)) << int(c);
    for (char32_t c : std::u32string(U"éèêàçôûÉãõñ¿¡äöüßÜ")) EXPECT_TRUE(latin->HasGlyph(c)) << int(c);
    // Presentation forms: what shaped Arabic text is drawn with (isolated, final, initial, medial lam).
    for (char32_t c : {U'\uFEDD', U'\uFEDE', U'\uFEDF', U'\uFEE0', U'\uFE8D', U'\uFEFB'})
        EXPECT_TRUE(arabic->HasGlyph(c)) << int(c);
}

TEST(ContentPipeline, ToolsRejectBadInputWithAClearMessage) {
    const fs::path tools = fs::path(PS_BINARY_DIR) / "tools";
    const fs::path dir = fs::temp_directory_path() / "ps_tools_test";
    fs::create_directories(dir);
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool reads it.
        std::ofstream(dir / "bad.json") << R"({"voices": [{"wave": "kazoo", "length": 0.1}]})";
    }
    // The shell sends the tool's error output to err.txt, where the message can be checked.
    const std::string synth = (tools / "ps_synth").string() + " " + (dir / "bad.json").string() + " " +
                              (dir / "out.wav").string() + " 2>" + (dir / "err.txt").string();
    EXPECT_NE(std::system(synth.c_str()), 0);
    EXPECT_NE(ReadAll(dir / "err.txt").find("unknown wave \"kazoo\""), std::string::npos);

    // Skin 9 lies outside the built range of 0 to 5. The redirect overwrites err.txt, so the first
    // tool's message cannot be mistaken for this one.
    const std::string palette = (tools / "ps_palette").string() + " " + (kContent / "art/palettes.json").string() +
                                " 9 " + (kContent / "art/penguin/penguin.svg").string() + " " +
                                (dir / "out.svg").string() + " 2>" + (dir / "err.txt").string();
    EXPECT_NE(std::system(palette.c_str()), 0);
    EXPECT_NE(ReadAll(dir / "err.txt").find("skin 9 is not in"), std::string::npos);
    // Reached even after a failed check, because EXPECT does not leave the test.
    fs::remove_all(dir);
}
