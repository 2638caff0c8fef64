/*
 * Checks how assets are found by label and address, loaded at once or over frames, and refused
 * with a log message when damaged. Each catalogue test gets a fresh temporary folder with two
 * manifests and tiny pictures, and an Engine whose frames it runs by hand, so asynchronous loads
 * move on only when Frame is called. LogCapture objects count the messages written while they
 * live. The last two tests cover the search through asset folders and need no engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/ImageCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace {

using engine::AssetCatalogue;
using engine::MergeMode;

// Two pixels, (red, 0, 0, 255) and (0, red, 0, 255). The first byte tells which file was decoded,
// as each picture in SetUp has its own red value.
std::vector<uint8_t> TinyPng(uint8_t red) {
    auto t = engine::Texture::Create("t", 2, 1, {red, 0, 0, 255, 0, red, 0, 255});
    std::vector<uint8_t> png;
    engine::EncodePng(*t, png);
    return png;
}

// Manifests in two files; b.json sorts after a.json, so its entries come later.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before a.json on purpose for the order checks: the expected lists put a.json's
        // entries first, which writing order would not give.
        dir.Write("manifest/b.json", R"({ "assets": [
            { "address": "Wall3", "type": "image", "path": "art/wall3.png", "labels": ["3", "Wall"] },
            { "address": "Notes", "type": "text", "path": "notes.txt", "labels": ["3"] } ] })");
        dir.Write("manifest/a.json", R"({ "assets": [
            { "address": "Killer3", "type": "sprite", "path": "art/killer3.png", "labels": ["3"], "pixelsPerUnit": 50 },
            { "address": "Killer0", "type": "image", "path": "art/killer0.png", "labels": ["0"] },
            { "address": "Wall0", "type": "image", "path": "art/wall0.png", "labels": ["0", "Wall"] } ] })");
        dir.Write("art/wall3.png", TinyPng(30));
        dir.Write("art/killer3.png", TinyPng(31));
        dir.Write("art/killer0.png", TinyPng(1));
        dir.Write("art/wall0.png", TinyPng(2));
        dir.Write("notes.txt", "hello");
        // Comes last, so the manifests and the files they name are on disk when the catalogue is
        // given the folder.
        catalogue().SetPaths(engine::AssetPaths({dir.path()}));
    }
    AssetCatalogue& catalogue() { return engine.Service<AssetCatalogue>(); }
    // One step of a sixtieth of a second.
    void Frame() { engine.RunFrame(1.0 / 60); }

    // Works for any asset type with a name member, including the Frames struct further down.
    template <class T>
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<T>>& assets) {
        std::vector<std::string> out;
        for (const auto& a : assets) out.push_back(a->name);
        return out;
    }

    // Declared before the engine, so it is destroyed after it and the folder outlasts the engine
    // that reads from it.
    TempFolder dir;
    engine::Engine engine;
};

// In the first case only Wall3 carries both labels: Killer3 lacks "Wall" and Wall0 lacks "3". In
// the union of "0" and "Wall", Wall0 matches twice yet is listed once, and Wall3 comes last
// because its manifest sorts later. An empty label list selects nothing, even for an intersection.
TEST_F(CatalogueTest, LabelsMergeAsUnionOrIntersectionInManifestOrder) {
    struct Case {
        std::vector<std::string> labels;
        MergeMode mode;
        std::vector<std::string> textures;
    } cases[] = {
        {{"3", "Wall"}, MergeMode::Intersection, {"Wall3"}},
        {{"Wall"}, MergeMode::Union, {"Wall0", "Wall3"}},
        {{"0", "Wall"}, MergeMode::Union, {"Killer0", "Wall0", "Wall3"}},
        {{"0", "3"}, MergeMode::Intersection, {}},
        {{}, MergeMode::Intersection, {}},
        {{"nothing"}, MergeMode::Union, {}},
    };
    for (const Case& c : cases) {
        // Only assets of the asked type: the sprite and the text under "3" are not textures.
        EXPECT_EQ(Names(catalogue().LoadAll<engine::Texture>(c.labels, c.mode)), c.textures);
    }
    // The same label asked for as sprites: Wall3 and Notes also carry "3" but are of other types.
    EXPECT_EQ(Names(catalogue().LoadAll<engine::Sprite>({"3"}, MergeMode::Union)), std::vector<std::string>{"Killer3"});
}

TEST_F(CatalogueTest, AsyncLoadCompletesOnALaterFrameDeliveringInOrder) {
    // The callbacks hold references to these two locals, so they have to live until the load has
    // completed.
    std::vector<std::string> delivered;
    int completions = 0;
    // The labels are given in the opposite order to the manifest's entries, which shows that
    // delivery follows the manifest and not the request.
    auto op = catalogue().LoadAssetsAsync<engine::Texture>(
        {"Wall", "0"}, MergeMode::Union, [&](const std::shared_ptr<engine::Texture>& t) { delivered.push_back(t->name); });
    op->OnCompleted([&] {
        ++completions;
        EXPECT_EQ(delivered.size(), 3u);  // every asset is delivered before completion
    });
    // Still open right after the call, which is why OnCompleted could be attached after the load
    // was asked for without missing it.
    EXPECT_FALSE(op->isDone());
    Frame();  // the frame it was asked in: not yet
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(delivered.empty());
    Frame();
    ASSERT_TRUE(op->isDone());
    // Completion is announced once, in the same frame that delivers the assets.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"Killer0", "Wall0", "Wall3"}));
    // The operation's own result has the same assets in the same order as the callback saw.
    EXPECT_EQ(Names(op->result()), delivered);
}

TEST_F(CatalogueTest, LoadsByAddressAndKeepsLoadedAssets) {
    auto sprite = catalogue().Load<engine::Sprite>("Killer3");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 50);
    EXPECT_EQ(sprite->texture->width, 2);
    EXPECT_EQ(sprite->texture->pixels[0], 31);
    // Comparing shared pointers compares addresses, so this requires the very same object and not
    // an equal copy.
    EXPECT_EQ(catalogue().Load<engine::Sprite>("Killer3"), sprite);
    EXPECT_EQ(*catalogue().Load<std::string>("Notes"), "hello");

    // Started after the successful loads, so the counts below cover just the two refusals.
    engine::LogCapture log;
    EXPECT_FALSE(catalogue().Load<engine::Texture>("Killer3"));  // a sprite, not a texture
    EXPECT_FALSE(catalogue().Load<engine::Texture>("Nowhere"));
    EXPECT_EQ(log.Count("Killer3"), 1);
    EXPECT_EQ(log.Count("Nowhere"), 1);

    std::shared_ptr<engine::Texture> later;
    // A load of a single asset takes two frames as well, like the labelled one.
    auto op = catalogue().LoadAssetAsync<engine::Texture>("Wall3", [&](const std::shared_ptr<engine::Texture>& t) { later = t; });
    Frame();
    Frame();
    EXPECT_TRUE(op->isDone());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->name, "Wall3");
}

TEST_F(CatalogueTest, MissingOrDamagedFilesAreLoggedAndTheLoadStillCompletes) {
    // Both files are spoiled before anything has loaded them; a picture loaded earlier would be
    // kept and the damage not noticed.
    std::filesystem::remove(dir / "art/wall0.png");
    dir.Write("art/killer0.png", "not a picture");
    engine::LogCapture log;
    auto op = catalogue().LoadAssetsAsync<engine::Texture>({"0", "Wall"}, MergeMode::Union);
    Frame();
    Frame();
    ASSERT_TRUE(op->isDone());
    // The labels select Killer0, Wall0 and Wall3. The first two fail, and the load still finishes
    // with the one that is left.
    EXPECT_EQ(Names(op->result()), std::vector<std::string>{"Wall3"});
    // A missing file is reported by its path in the manifest, a damaged one by the full path where
    // it was found.
    EXPECT_EQ(log.Count("asset Wall0 (art/wall0.png)"), 1) << log.Text();
    EXPECT_EQ(log.Count("asset Killer0 (" + (dir / "art/killer0.png") + ")"), 1) << log.Text();
    // A failure is remembered, not retried and logged on every load.
    catalogue().LoadAll<engine::Texture>({"0"}, MergeMode::Union);
    // Still 1 after the second load, which asked for Killer0 again.
    EXPECT_EQ(log.Count("Killer0"), 1);
}

// A front end that draws nothing asks for sizes only: the same sprites, no pixels, and the same
// refusals of damaged files.
TEST_F(CatalogueTest, MeasuringGivesSizesWithoutPixels) {
    // Set before the first load, since an asset that is already loaded would be returned with its
    // pixels.
    catalogue().SetDecodeMedia(false);
    auto sprite = catalogue().Load<engine::Sprite>("Killer3");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width, 2);
    EXPECT_EQ(sprite->texture->height, 1);
    EXPECT_TRUE(sprite->texture->pixels.empty());
    EXPECT_EQ(sprite->texture->name, "Killer3");
    // The size is the width divided by pixelsPerUnit: 2 / 50 = 0.04 units. It needs the picture's
    // measurements but none of its pixels.
    EXPECT_FLOAT_EQ(sprite->size().x, 2.0f / 50);

    // Killer0 has not been loaded in this test, so the next load reads the damaged file.
    dir.Write("art/killer0.png", "not a picture");
    engine::LogCapture log;
    EXPECT_FALSE(catalogue().Load<engine::Texture>("Killer0"));
    EXPECT_EQ(log.Count("asset Killer0 (" + (dir / "art/killer0.png") + "): not a readable picture"), 1) << log.Text();
}

// The window's menus: pictures are measured when loaded and read when first drawn; before a run
// whatever is still waiting and not on the GPU is read, and a run's own loads are read at once.
TEST_F(CatalogueTest, PicturesWaitingForTheirFirstDrawAreReadBeforeARun) {
    catalogue().SetDecodePicturesWhenDrawn(true);
    auto sprite = catalogue().Load<engine::Sprite>("Killer3");
    auto wall = catalogue().Load<engine::Texture>("Wall0");
    auto gone = catalogue().Load<engine::Texture>("Wall3");
    ASSERT_TRUE(sprite && wall && gone);
    // Measured only: the sizes are known while the pixels are still empty, also for the texture
    // inside a sprite.
    for (const engine::Texture* t : {sprite->texture.get(), wall.get(), gone.get()}) {
        EXPECT_TRUE(t->pixels.empty()) << t->name;
        EXPECT_EQ(t->width, 2) << t->name;
        EXPECT_EQ(t->height, 1) << t->name;
    }
    // The texture remembers its file, which the later read needs.
    EXPECT_EQ(wall->sourceFile, dir / "art/wall0.png");
    dir.Write("art/wall3.png", "not a picture");  // damaged since it was measured

    engine::LogCapture log;
    // Switched off before the waiting pictures are read, so that loads from here on decode at
    // once, as Killer0 shows at the end.
    catalogue().SetDecodePicturesWhenDrawn(false);
    // The callback answers true for a picture that needs no reading. Here it picks the sprite's
    // texture, standing for one already drawn.
    catalogue().DecodeWaitingPictures([&](const engine::Texture& t) { return &t == sprite->texture.get(); });
    EXPECT_TRUE(sprite->texture->pixels.empty());  // on the GPU already
    // TinyPng(2) spelled out: two RGBA pixels with 2 as the red of the first and the green of the
    // second.
    EXPECT_EQ(wall->pixels, (std::vector<uint8_t>{2, 0, 0, 255, 0, 2, 0, 255}));
    EXPECT_EQ(log.Count("picture Wall3: " + (dir / "art/wall3.png") + ": not a readable picture"), 1) << log.Text();
    // No callback shields the sprite this time, yet its pixels stay empty: the first call took it
    // off the list although it skipped it.
    catalogue().DecodeWaitingPictures({});  // the list was emptied: said once
    EXPECT_EQ(log.Count("Wall3"), 1) << log.Text();
    EXPECT_TRUE(sprite->texture->pixels.empty());

    auto killer = catalogue().Load<engine::Texture>("Killer0");  // loaded during the run
    ASSERT_TRUE(killer);
    // 2 x 1 pixels of 4 bytes each.
    EXPECT_EQ(killer->pixels.size(), 8u);
}

TEST_F(CatalogueTest, BadManifestEntriesAreLeftOutWithAMessage) {
    engine::LogCapture log;
    // The result is false as soon as some entry is bad, but the good ones are still added, as the
    // lookup of "Fine" shows.
    EXPECT_FALSE(catalogue().AddManifest(R"({ "assets": [
        { "address": "NoPath", "type": "image" },
        { "address": "Killer0", "type": "image", "path": "x.png" },
        { "address": "BadLabels", "type": "image", "path": "x.png", "labels": "3" },
        { "address": "Fine", "type": "text", "path": "notes.txt" } ] })", "extra.json"));
    EXPECT_FALSE(catalogue().AddManifest("{ nope", "broken.json"));
    // One message for each bad entry: no path, an address already taken, and labels that are a
    // string instead of a list.
    EXPECT_EQ(log.Count("extra.json"), 3) << log.Text();
    EXPECT_EQ(log.Count("broken.json: not valid JSON"), 1);
    EXPECT_TRUE(catalogue().Find("Fine"));
    EXPECT_FALSE(catalogue().Find("NoPath"));
    EXPECT_EQ(catalogue().Find("Killer0")->path, "art/killer0.png");  // the first manifest keeps it
}

// A stand-alone asset type for the next test; Names needs nothing but the name.
struct Frames {
    std::string name;
};

TEST_F(CatalogueTest, RegisteredTypesCanTurnOneFileIntoSeveralAssets) {
    // The loader may push any number of assets and returns false with an error when it has none.
    // It is registered before the manifest that uses "frame-list" is added.
    engine::AssetTypes::RegisterMany<Frames>(
        "frame-list", [](const engine::AssetSource& s, std::vector<std::shared_ptr<Frames>>& out, std::string& error) {
            std::ifstream in(s.file);
            for (std::string word; in >> word;) out.push_back(std::make_shared<Frames>(Frames{word}));
            if (out.empty()) error = "no frames";
            return !out.empty();
        });
    dir.Write("frames.txt", "jump land idle");
    catalogue().AddManifest(R"({ "assets": [ { "address": "F", "type": "frame-list", "path": "frames.txt", "labels": ["3"] } ] })",
                            "frames.json");
    // One manifest entry yields three assets, one for each word, and LoadAll puts them in a single
    // list in the order the loader pushed them.
    EXPECT_EQ(Names(catalogue().LoadAll<Frames>({"3"}, MergeMode::Union)), (std::vector<std::string>{"jump", "land", "idle"}));
}

TEST(AssetPathsTest, FirstFolderWithTheFileWinsAndListingsMergeFolders) {
    // b.json is in both folders with different content, a.json in the second alone, so the
    // expected paths show which folder was chosen.
    TempFolder first, second;
    first.Write("manifest/b.json", "1");
    second.Write("manifest/b.json", "2");
    second.Write("manifest/a.json", "3");
    second.Write("manifest/readme.md", "");
    // The folder in the middle does not exist, and both lookups and listings pass over it.
    engine::AssetPaths paths({first.path(), "/nonexistent", second.path()});
    EXPECT_EQ(paths.Resolve("manifest/b.json"), first / "manifest/b.json");
    EXPECT_EQ(paths.Resolve("manifest/a.json"), second / "manifest/a.json");
    // A file found in no folder gives an empty path.
    EXPECT_EQ(paths.Resolve("manifest/c.json"), "");
    // Listings are sorted, name a file found in two folders once, and leave out readme.md because
    // of its extension.
    EXPECT_EQ(paths.ListFiles("manifest", ".json"), (std::vector<std::string>{"a.json", "b.json"}));
}

// An installed game reads its own installed copy before any build or source tree that happens
// to be on the machine; the environment variable still comes first.
TEST(AssetPathsTest, DefaultOrderIsEnvironmentThenInstalledCopyThenBuildThenSource) {
    const char* old = std::getenv("PS_ASSET_DIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old is used only to
    // tell whether the variable was set.
    std::string saved = old ? old : "";
    setenv("PS_ASSET_DIR", "/from/env", 1);
    std::vector<std::string> folders = engine::AssetPaths::Default().folders();
    // The environment is put back before the check, so a failed expectation cannot leave the
    // changed value to later tests.
    if (old)
        setenv("PS_ASSET_DIR", saved.c_str(), 1);
    else
        unsetenv("PS_ASSET_DIR");
    std::string installed = engine::AssetPaths::ExecutableDir() + "/../share/penguin-shaft";
    // The bare PS_ASSET_DIR is a C++ name supplied by the build, distinct from the environment
    // variable of the same spelling, whose value here is "/from/env".
    EXPECT_EQ(folders, (std::vector<std::string>{"/from/env", installed, PS_ASSET_DIR, std::string(PS_SOURCE_DIR) + "/content"}));
}

}  // namespace
