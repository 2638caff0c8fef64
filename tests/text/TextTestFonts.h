#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/text/Font.h"

// Fonts from the system's font packages; a test that needs one is skipped, saying which, when
// it is not installed.
inline const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kComicNeueBold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

inline std::shared_ptr<engine::Font> LoadTestFont(const char* path) {
    if (!std::ifstream(path)) return nullptr;
    // An installed font that cannot be read fails the test rather than skipping it.
    std::string error;
    auto font = engine::Font::Load(path, error);
    if (!font) ADD_FAILURE() << error;
    return font;
}

#define REQUIRE_FONT(var, path)                                                   \
    auto var = LoadTestFont(path);                                                \
    if (!var) GTEST_SKIP() << "font " << (path) << " is not installed";
