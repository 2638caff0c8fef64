/*
 * Exercises the device layer, partly through the headless backend, which records opened addresses
 * and vibrations so that a test can take them out and compare them. Those tests keep an Engine
 * alive and reach the device through Device::Current. The file, picture and data-folder tests call
 * static or free functions and create no engine. The data-folder test edits the process
 * environment, so it saves the two variables first and restores them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../assets/TempFolder.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/object/Engine.h"

namespace {

TEST(DeviceTest, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://example.org/penguin", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"--help", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"", false},
    };
    engine::Engine e;
    engine::Device* device = engine::Device::Current();
    ASSERT_TRUE(device);
    auto* headless = e.Service<engine::DeviceService>().headless();
    ASSERT_TRUE(headless);
    for (const Case& c : cases) {
        // A new capture for each case, so the count covers this address alone.
        engine::LogCapture log;
        EXPECT_EQ(device->OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(log.Count("refused"), c.opened ? 0 : 1) << c.url;
        // The address must arrive exactly as given, capitals included. One headless device serves
        // the whole loop, so the comparison also relies on the take emptying the list.
        EXPECT_EQ(headless->TakeOpened(), c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
}

TEST(DeviceTest, HeadlessDeviceRecordsVibrationsAndQuitEndsTheFrameLoop) {
    engine::Engine e;
    engine::Device& device = *engine::Device::Current();
    device.Vibrate(40);
    device.Vibrate(500);
    EXPECT_EQ(device.SystemLanguage(), "English");
    EXPECT_EQ(e.Service<engine::DeviceService>().headless()->TakeVibrations(), (std::vector<int>{40, 500}));
    // Checked before Quit as well, so that the true below can only come from that call.
    EXPECT_FALSE(e.quitRequested());
    device.Quit();
    EXPECT_TRUE(e.quitRequested());
}

TEST(DeviceTest, FilesAndPicturesRoundTrip) {
    TempFolder dir;
    const std::string path = dir / "pictures/skin.png";
    // Four RGBA pixels of one byte a channel: red, green, half-transparent blue and an almost
    // clear one. The last two would expose a codec that dropped alpha or multiplied the colours by
    // it.
    auto picture = engine::Texture::Create("skin", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 1, 2, 3, 4});
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::Device::EncodeToPNG(*picture, png));
    EXPECT_FALSE(engine::Device::Exists(path));
    ASSERT_TRUE(engine::Device::WriteAllBytes(path, png));  // makes the folder
    ASSERT_TRUE(engine::Device::Exists(path));
    auto bytes = engine::Device::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    auto back = engine::Device::LoadImage(*bytes, "skin");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    // PNG is lossless, so the bytes must match exactly.
    EXPECT_EQ(back->pixels, picture->pixels);

    // A missing file and bytes that are no picture each give an empty result and one log entry
    // that names them.
    engine::LogCapture log;
    EXPECT_FALSE(engine::Device::ReadAllBytes(dir / "missing.png"));
    EXPECT_FALSE(engine::Device::LoadImage({1, 2, 3}, "junk"));
    EXPECT_FALSE(engine::Device::EncodeToPNG(engine::Texture{}, png));
    EXPECT_EQ(log.Count("missing.png"), 1);
    EXPECT_EQ(log.Count("\"junk\""), 1);
}

TEST(DeviceTest, TheDataFolderFollowsXdgThenHome) {
    // Copied at once, because the pointer from getenv may no longer hold once setenv changes the
    // variable. An unset variable is kept as an empty string.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/pingu", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    // HOME is set too, so this shows that XDG_DATA_HOME comes first.
    EXPECT_EQ(engine::DefaultDataFolder(), "/data/penguin-shaft");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(engine::DefaultDataFolder(), "/home/pingu/.local/share/penguin-shaft");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::DefaultDataFolder(), "/home/pingu/.local/share/penguin-shaft");
    // An empty saved value stands for unset, so the variable is removed instead of being set to an
    // empty text.
    if (savedXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (savedHome.empty()) unsetenv("HOME"); else setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
