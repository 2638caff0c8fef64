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
