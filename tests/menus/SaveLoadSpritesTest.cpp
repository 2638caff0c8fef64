/*
 * Sends a small picture through SaveLoadSprites and back, with a temporary folder as the device's
 * data folder. The first test covers the round trip and replacing a file, the others the cases
 * that must give no picture or no file. Each test has its own folder and engine, so no file
 * carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/menus/SaveLoadSprites.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/object/Engine.h"
#include "tests/assets/TempFolder.h"

namespace {

class SaveLoadSpritesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Device::Current()->SetPersistentDataPath(folder.path()); }
    std::shared_ptr<engine::Sprite> Picture() {
        // 3 x 2, one colour per pixel.
        std::vector<uint8_t> px;
        // Red runs from 0 to 200 and green from 255 down to 55, so no two pixels are alike. With
        // unequal width and height, a flipped or turned picture would not compare equal.
        for (int i = 0; i < 6; ++i) px.insert(px.end(), {uint8_t(i * 40), uint8_t(255 - i * 40), 7, 255});
        return engine::Sprite::Create(engine::Texture::Create("pic", 3, 2, px));
    }
    TempFolder folder;
    engine::Engine engine;
};

TEST_F(SaveLoadSpritesTest, APictureComesBackFromItsFileAtItsOwnSize) {
    auto saved = Picture();
    ASSERT_TRUE(SaveLoadSprites::SaveSpriteWithName("avatar", *saved));
    EXPECT_TRUE(engine::Device::Exists(folder / "avatar.png"));
    // The size asked for does not matter: the file's own 3 x 2 wins over 64 x 64, and 0 x 0 works
    // below too.
    auto loaded = SaveLoadSprites::LoadSpriteWithName("avatar", 64, 64);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->texture->width, 3);
    EXPECT_EQ(loaded->texture->height, 2);
    EXPECT_EQ(loaded->texture->pixels, saved->texture->pixels);
    EXPECT_EQ(loaded->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(loaded->pixelsPerUnit, 100);
    // Saving again replaces the file.
    auto other = Picture();
    // The first byte is 0 in a fresh picture, so reading 1 back proves the second save replaced
    // the first.
    other->texture->pixels[0] = 1;
    ASSERT_TRUE(SaveLoadSprites::SaveSpriteWithName("avatar", *other));
    EXPECT_EQ(SaveLoadSprites::LoadSpriteWithName("avatar", 0, 0)->texture->pixels[0], 1);
}

TEST_F(SaveLoadSpritesTest, AMissingOrDamagedFileGivesNone) {
    EXPECT_FALSE(SaveLoadSprites::LoadSpriteWithName("nothing", 4, 4));
    // The file exists under the right name, so here it is the decoding that fails, not the
    // opening.
    folder.Write("broken.png", std::string("not a picture"));
    engine::LogCapture log;
    EXPECT_FALSE(SaveLoadSprites::LoadSpriteWithName("broken", 4, 4));
}

TEST_F(SaveLoadSpritesTest, NamesThatCouldLeaveTheDataFolderAreRefused) {
    auto pic = Picture();
    // Two dots are refused wherever they stand, even in the harmless "x..y", and so are both kinds
    // of slash.
    for (const char* name : {"", "../prefs", "a/b", "/etc/passwd", "sub\\pic", "..", "x..y"}) {
        engine::LogCapture log;
        EXPECT_FALSE(SaveLoadSprites::SaveSpriteWithName(name, *pic)) << name;
        EXPECT_FALSE(SaveLoadSprites::LoadSpriteWithName(name, 1, 1)) << name;
        // One refusal comes from the save and one from the load.
        EXPECT_EQ(log.Count("refused"), 2) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SaveLoadSpritesTest, WithoutADataFolderNothingIsWritten) {
    engine::Device::Current()->SetPersistentDataPath("");
    engine::LogCapture log;
    EXPECT_FALSE(SaveLoadSprites::SaveSpriteWithName("avatar", *Picture()));
    EXPECT_EQ(log.Count("no data folder"), 1);
}

}  // namespace
