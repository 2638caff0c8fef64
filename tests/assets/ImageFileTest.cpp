#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/assets/ImageCodec.h"

namespace {

// A picture loaded from a file may let its pixels go (a backend holds them): saving it as PNG
// (a sprite kept in the data folder) reads the file again.
TEST(ImageFile, APictureThatLetItsPixelsGoIsStillEncodedFromItsFile) {
    TempFolder dir;
    auto picture = engine::Texture::Create("t", 2, 1, {9, 0, 0, 255, 0, 9, 0, 255});
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(*picture, png));
    dir.Write("wall.png", png);
    std::string error;
    auto loaded = engine::LoadImageFile(dir / "wall.png", error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->sourceFile, dir / "wall.png");
    EXPECT_FALSE(picture->ReleasePixels());  // made in memory: nothing to read them from again
    ASSERT_TRUE(loaded->ReleasePixels());
    EXPECT_TRUE(loaded->pixels.empty());
    std::vector<uint8_t> again;
    ASSERT_TRUE(engine::EncodePng(*loaded, again));
    auto back = engine::DecodeImage(again.data(), again.size(), "back", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->pixels, picture->pixels);

    std::vector<uint8_t> pixels;
    std::filesystem::remove(dir / "wall.png");
    EXPECT_FALSE(engine::ReadTexturePixels(*loaded, pixels, error));
    EXPECT_EQ(error, dir / "wall.png" + ": cannot open the file");
    EXPECT_FALSE(engine::EncodePng(*loaded, again));
}

TEST(ImageFile, ReadsAPictureWholeAndNamesWhatIsWrongWithOthers) {
    TempFolder dir;
    auto picture = engine::Texture::Create("t", 2, 1, {9, 0, 0, 255, 0, 9, 0, 255});
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(*picture, png));
    dir.Write("art/wall.png", png);
    dir.Write("art/empty.png", std::string());
    dir.Write("art/cut.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
    dir.Write("art/text.png", "not a picture");

    std::string error;
    auto loaded = engine::LoadImageFile(dir / "art/wall.png", error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->name, "wall");
    EXPECT_EQ(loaded->width, 2);
    EXPECT_EQ(loaded->height, 1);
    EXPECT_EQ(loaded->pixels, picture->pixels);

    struct Case {
        const char* file;
        const char* error;  // the start of the message
    };
    const Case cases[] = {
        {"art/missing.png", "cannot open the file"},
        {"art/empty.png", "the file is empty"},
        {"art/cut.png", "not a readable picture"},
        {"art/text.png", "not a readable picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        error.clear();
        EXPECT_EQ(engine::LoadImageFile(dir / c.file, error), nullptr);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace

// The picture a window's first frame draws is decoded on a thread while the window opens; the
// first read of a texture from that file takes what the thread decoded, once, and a result that
// no longer fits the texture (the file changed size) is dropped for a fresh read.
TEST(ImageFile, APrefetchedPictureIsTakenOnceAndDroppedWhenItNoLongerFits) {
    TempFolder dir;
    auto write = [&](const std::string& file, int w, uint8_t red) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w; ++i) px.insert(px.end(), {red, 0, 0, 255});
        std::vector<uint8_t> png;
        ASSERT_TRUE(engine::EncodePng(*engine::Texture::Create("t", w, 1, px), png));
        dir.Write(file, png);
    };
    std::string error;
    auto readRed = [&](const engine::Texture& t) {
        engine::DecodedPixels px;
        EXPECT_TRUE(engine::ReadTexturePixels(t, px, error)) << error;
        return px.empty() ? -1 : px.data()[0];
    };

    write("logo.png", 2, 10);
    engine::PrefetchImageFile(dir / "logo.png");
    engine::WaitForPrefetchedImages();
    auto logo = engine::MeasureImageFile(dir / "logo.png", error);
    ASSERT_NE(logo, nullptr) << error;
    logo->sourceFile = dir / "logo.png";
    write("logo.png", 2, 20);  // changed after the prefetch, same size: the prefetch still counts
    EXPECT_EQ(readRed(*logo), 10);
    EXPECT_EQ(readRed(*logo), 20);  // taken once: then the file as it is

    write("wide.png", 2, 30);
    engine::PrefetchImageFile(dir / "wide.png");
    engine::WaitForPrefetchedImages();
    write("wide.png", 3, 40);
    auto wide = engine::MeasureImageFile(dir / "wide.png", error);
    ASSERT_NE(wide, nullptr) << error;
    wide->sourceFile = dir / "wide.png";
    EXPECT_EQ(readRed(*wide), 40);

    engine::PrefetchImageFile(dir / "gone.png");  // a missing file: the read says so as always
    auto gone = engine::Texture::CreateSized("gone", 2, 1);
    gone->sourceFile = dir / "gone.png";
    engine::DecodedPixels px;
    EXPECT_FALSE(engine::ReadTexturePixels(*gone, px, error));
    EXPECT_EQ(error, dir / "gone.png" + ": cannot open the file");
}
