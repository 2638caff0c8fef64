#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/assets/ImageCodec.h"

namespace {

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
