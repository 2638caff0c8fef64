/*
 * Checks the bounds of point sets and the reading of hex colours on small inputs worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Math.h"

using namespace engine;

TEST(Bounding, HoldsEveryPointInAnyOrder) {
    struct Case {
        std::vector<Vec2> points;
        Rect expected;
    };
    // The expected Rect is x, y, width and height. In the third case x runs from -1 to 4 and y
    // from -3 to 5, so the size is 5 by 8.
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{{3, -2}}, {3, -2, 0, 0}},
        // The extremes come from different points, none of them the first.
        {{{0, 0}, {-1, 5}, {4, -3}, {2, 2}}, {-1, -3, 5, 8}},
        {{{4, -3}, {-1, 5}}, {-1, -3, 5, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rect::Bounding(c.points.data(), static_cast<int>(c.points.size())), c.expected)
            << c.points.size() << " points";
    }
}

TEST(Bounding, KeepsANonFiniteFirstPointSoCallersCanSeeIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Vec2 nanFirst[] = {{nan, nan}, {1, 1}};
    Vec2 lo, hi;
    // The finite second point must not hide the NaN, or a caller testing the bounds would miss it.
    Vec2::MinMax(nanFirst, 2, lo, hi);
    EXPECT_TRUE(std::isnan(lo.x) && std::isnan(hi.y));
    Vec2 infinite[] = {{0, 0}, {inf, -inf}};
    Vec2::MinMax(infinite, 2, lo, hi);
    EXPECT_EQ(hi.x, inf);
    EXPECT_EQ(lo.y, -inf);
}

TEST(ColorHex, ReadsSixOrEightDigitsAndRejectsTheRest) {
    Color c;
    ASSERT_TRUE(Color::TryParseHex("#FF8000", c));
    // Hex 80 is 128, which gives about 0.502 and not one half. Six digits leave alpha at 1.
    EXPECT_EQ(c, (Color{1, 128 / 255.0f, 0, 1}));
    ASSERT_TRUE(Color::TryParseHex("#00ff0080", c));
    EXPECT_EQ(c, (Color{0, 1, 0, 128 / 255.0f}));

    for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#FF8000800", "#GG8000", "#ff80 0", "red"}) {
        // A refusal must not write even the channels already read before the bad character, as in
        // "#ff80 0".
        Color untouched{0.25f, 0.5f, 0.75f, 1};
        EXPECT_FALSE(Color::TryParseHex(bad, untouched)) << '"' << bad << '"';
        EXPECT_EQ(untouched, (Color{0.25f, 0.5f, 0.75f, 1})) << '"' << bad << '"';
    }
}
