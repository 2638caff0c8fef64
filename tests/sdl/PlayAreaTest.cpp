#include <gtest/gtest.h>

#include <array>

#include "platform/backend/sdl/PlayArea.h"

using namespace engine;

TEST(PlayArea, KeepsAnAllowedAspectCentredWithBars) {
    struct Case {
        int w, h;
        PlayArea expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // 9:16 fits as it is
        {1000, 1000, {125, 0, 750, 1000}}, // too wide: 3:4, bars left and right
        {300, 1000, {0, 150, 300, 700}},   // too narrow: 9:21, bars above and below
        {450, 1050, {0, 0, 450, 1050}},    // exactly 9:21
        {750, 1000, {0, 0, 750, 1000}},    // exactly 3:4
        {1920, 1080, {555, 0, 810, 1080}}, // a landscape full screen
    };
    for (const Case& c : cases) {
        PlayArea a = PlayArea::Fit(c.w, c.h);
        EXPECT_EQ(a.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(a.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(a.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(PlayArea, KeepsOutOfAPhonesInsetsAndDrawsTheWorldOnUnderThem) {
    struct Case {
        const char* what;
        int w, h;
        PlayArea::Insets safe;
        int x, y, width, height;                   // the play area
        int bleedX, bleedY, bleedW, bleedH;        // where the world is drawn
    } cases[] = {
        {"no insets", 540, 960, {}, 0, 0, 540, 960, 0, 0, 540, 960},
        // 412x915 CSS px at 2.625 device pixels: a cut-out at the top, the home bar below.
        {"tall phone", 1082, 2402, {126, 0, 89, 0}, 0, 126, 1082, 2187, 0, 0, 1082, 2402},
        {"home bar only", 720, 1280, {0, 0, 60, 0}, 0, 0, 720, 1220, 0, 0, 720, 1280},
        {"too wide after the insets", 1000, 1000, {0, 0, 100, 0}, 162, 0, 675, 900, 162, 0, 675, 1000},
        {"insets that leave nothing are dropped", 400, 800, {300, 0, 300, 0}, 0, 0, 400, 800, 0, 0, 400, 800},
        {"negative insets are none", 540, 960, {-5, -5, -5, -5}, 0, 0, 540, 960, 0, 0, 540, 960},
    };
    for (const Case& c : cases) {
        const PlayArea a = PlayArea::Fit(c.w, c.h, c.safe);
        EXPECT_EQ((std::array{a.x, a.y, a.width, a.height}), (std::array{c.x, c.y, c.width, c.height})) << c.what;
        const PlayArea::Box shown = a.Bleed();
        EXPECT_EQ((std::array{shown.x, shown.y, shown.width, shown.height}),
                  (std::array{c.bleedX, c.bleedY, c.bleedW, c.bleedH}))
            << c.what;
    }
}

TEST(PlayArea, KeepsANarrowestShapeWithBarsAboveAndBelow) {
    // A run laid out at 9:16 in a window then made 9:21: the play area stays 9:16.
    PlayArea a = PlayArea::Fit(412, 915, PlayArea::Insets{}, 9.0f / 16.0f);
    EXPECT_EQ((std::array{a.x, a.y, a.width, a.height}), (std::array{0, 91, 412, 732}));
    // Wider than that is allowed; narrower than a phone never is; 0 is no limit.
    a = PlayArea::Fit(720, 960, PlayArea::Insets{}, 9.0f / 16.0f);
    EXPECT_EQ((std::array{a.width, a.height}), (std::array{720, 960}));
    a = PlayArea::Fit(300, 1000, PlayArea::Insets{}, 0);
    EXPECT_EQ((std::array{a.width, a.height}), (std::array{300, 700}));
}

TEST(PlayArea, ScreenPointsHaveTheirOriginBottomLeftOfThePlayArea) {
    PlayArea a = PlayArea::Fit(1000, 1000);  // 750x1000 at x 125
    EXPECT_EQ(a.ToScreenPoint({125, 1000}), (Vec2{0, 0}));
    EXPECT_EQ(a.ToScreenPoint({875, 0}), (Vec2{750, 1000}));
    EXPECT_EQ(a.ToOutputPixel(a.ToScreenPoint({300, 420})), (Vec2{300, 420}));
    EXPECT_FALSE(a.ContainsScreenPoint(a.ToScreenPoint({50, 500})));  // on the bar
    EXPECT_TRUE(a.ContainsScreenPoint(a.ToScreenPoint({500, 500})));
}

TEST(PlayArea, DefaultWindowIsPortraitAndFitsShortDisplays) {
    int w = 0, h = 0;
    DefaultWindowSize(1920, 1080, w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    DefaultWindowSize(1366, 728, w, h);  // a short laptop screen
    EXPECT_LE(h, 728 - 48);
    EXPECT_EQ(w, h * 9 / 16);
    DefaultWindowSize(0, 0, w, h);  // the display does not say
    EXPECT_EQ(h, 960);
}
