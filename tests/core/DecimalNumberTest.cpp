/*
 * Pins down which texts the engine's number parsers accept and what they leave in the caller's
 * variable. Tables pair each text with its expected outcome, and the output variable starts at a
 * marker value wherever a refusal must be shown to write nothing. The range and round-trip tests
 * compare floats by bit pattern, because == cannot tell the two zeros apart. The last test changes
 * the numeric locale of the whole process and puts it back before it checks its results.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/DecimalNumber.h"

namespace {

// Copies the bytes because reading a float through an integer pointer is undefined behaviour. The
// patterns of -0 and 0 differ, although the two compare equal as floats.
uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(DecimalNumberTest, WholeNumbersArePlainDecimalsInRange) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    // The limits passed below are -10 and 100, so "100" is accepted while "101" and "-11" are
    // refused for their range and not for their form.
    const Case cases[] = {{"0", true, 0},     {"42", true, 42},    {"-7", true, -7},    {"100", true, 100},
                          {"0042", true, 42}, {"-0", true, 0},     {"101", false, 0},   {"-11", false, 0},
                          {"", false, 0},     {"-", false, 0},     {"+5", false, 0},    {" 5", false, 0},
                          {"5 ", false, 0},   {"3.0", false, 0},   {"1e2", false, 0},   {"0x10", false, 0},
                          {"--5", false, 0},  {"99999999999999999999", false, 0}};
    for (const Case& c : cases) {
        // No accepted row has the value -1, so finding it afterwards shows that a refusal left the
        // variable alone.
        long long out = -1;
        EXPECT_EQ(engine::ParseWholeNumber(c.text, -10, 100, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : -1) << '"' << c.text << '"';
    }
    // The ends of the 64-bit range, and one past them.
    long long v = 0;
    // LLONG_MIN has no positive counterpart in long long, so reading the digits as a positive
    // number and negating at the end would overflow here.
    EXPECT_TRUE(engine::ParseWholeNumber("-9223372036854775808", LLONG_MIN, LLONG_MAX, v));
    EXPECT_EQ(v, LLONG_MIN);
    EXPECT_TRUE(engine::ParseWholeNumber("9223372036854775807", LLONG_MIN, LLONG_MAX, v));
    EXPECT_EQ(v, LLONG_MAX);
    EXPECT_FALSE(engine::ParseWholeNumber("9223372036854775808", LLONG_MIN, LLONG_MAX, v));
    EXPECT_FALSE(engine::ParseWholeNumber("-9223372036854775809", LLONG_MIN, LLONG_MAX, v));

    unsigned long long u = 0;
    EXPECT_TRUE(engine::ParseUnsignedNumber("18446744073709551615", ULLONG_MAX, u));
    EXPECT_EQ(u, ULLONG_MAX);
    EXPECT_FALSE(engine::ParseUnsignedNumber("18446744073709551616", ULLONG_MAX, u));
    // The unsigned form takes no minus sign even before zero, whereas ParseWholeNumber reads "-0"
    // as 0.
    EXPECT_FALSE(engine::ParseUnsignedNumber("-0", ULLONG_MAX, u));
    // The caller's limit counts, not just the end of the type: 11 fits easily but is above 10.
    EXPECT_FALSE(engine::ParseUnsignedNumber("11", 10, u));
}

TEST(DecimalNumberTest, FloatsTakeTheDecimalFormsAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Digits on one side of the point are enough, so "5." and ".25" pass while "." fails. In
    // "0e-999999" the digits are zero, so the result is a true 0 and the huge exponent is no
    // underflow.
    const Case cases[] = {
        {"1", true, 1},          {"-0.5", true, -0.5f},  {"5.", true, 5},      {".25", true, 0.25f},
        {"1e3", true, 1000},     {"2.5E-1", true, 0.25f}, {"1e+2", true, 100}, {"0042.50", true, 42.5f},
        {"0e-999999", true, 0},  {"", false, 0},         {"-", false, 0},      {".", false, 0},
        {"+1", false, 0},        {" 1", false, 0},       {"1 ", false, 0},     {"1,5", false, 0},
        {"0x1p3", false, 0},     {"0x10", false, 0},     {"inf", false, 0},    {"nan", false, 0},
        {"1e", false, 0},        {"1e+", false, 0},      {"e5", false, 0},     {"1.5.2", false, 0},
        {"1f", false, 0},        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        float out = -7;
        std::string why;
        EXPECT_EQ(engine::ParseFloatNumber(c.text, out, &why), c.ok) << '"' << c.text << '"';
        // Exact comparison works because each expected value, such as 42.5 or 0.25, has an exact
        // binary form.
        EXPECT_EQ(out, c.ok ? c.value : -7) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_EQ(why, "is not a decimal number") << '"' << c.text << '"';
        }
    }
}

TEST(DecimalNumberTest, FloatRangeEndsHaveTheirOwnMessages) {
    struct Case {
        const char* text;
        bool ok;
        float value;
        const char* why;
    };
    // The midpoint between FLT_MAX and 2^128 is about 3.40282356779734e38, so the text ending in
    // 677 rounds down and the one ending in 678 is refused. At the other end 1.4e-45 rounds to the
    // smallest subnormal, about 1.4013e-45, while 1e-46 is less than half of it and would become
    // zero.
    const Case cases[] = {
        {"3.40282e38", true, 3.40282e38f, ""},
        {"3.4028235e38", true, FLT_MAX, ""},
        {"-3.4028235e38", true, -FLT_MAX, ""},
        {"3.4028235677e38", true, FLT_MAX, ""},  // just under halfway to 2^128: still FLT_MAX
        {"3.4028235678e38", false, 0, "is beyond the largest float (3.40282e38)"},
        {"3.5e38", false, 0, "is beyond the largest float (3.40282e38)"},
        {"-1e39", false, 0, "is beyond the largest float (3.40282e38)"},
        {"1e999999999999", false, 0, "is beyond the largest float (3.40282e38)"},
        {"1e-40", true, 1e-40f, ""},  // subnormal floats are finite and kept
        {"1.4e-45", true, std::nextafter(0.0f, 1.0f), ""},
        {"1e-320", false, 0, "is too close to zero for a float (the smallest above zero is 1.4013e-45)"},
        {"-1e-46", false, 0, "is too close to zero for a float (the smallest above zero is 1.4013e-45)"},
    };
    for (const Case& c : cases) {
        float out = -7;
        std::string why;
        EXPECT_EQ(engine::ParseFloatNumber(c.text, out, &why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Bits(out), Bits(c.value)) << c.text;
        } else {
            EXPECT_EQ(why, c.why) << c.text;
        }
    }
    // Starts positive, so a set sign bit afterwards must come from the parse.
    float z = 1;
    ASSERT_TRUE(engine::ParseFloatNumber("-0", z));
    EXPECT_TRUE(std::signbit(z));
}

// Whatever float a store or a script writes (9 significant digits always suffice) reads back
// as the same bits.
TEST(DecimalNumberTest, EveryFloatWrittenReadsBackExactly) {
    // Random draws would hardly ever hit these: the ends of the normal and subnormal ranges and
    // both zeros.
    std::vector<float> values = {FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN, std::nextafter(0.0f, 1.0f),
                                 std::nextafter(FLT_MIN, 0.0f), -0.0f, 0.0f, 1.0f / 3, 0.1f};
    // The standard fixes this generator's output for a given seed, so a failure repeats on each
    // run.
    std::mt19937 random(12345);
    while (values.size() < 200000) {
        // Random bits, unlike random reals from an interval, spread the values over all exponents,
        // subnormals included. Infinities and NaN also turn up and are drawn again, since the
        // parser takes decimal numbers only.
        const uint32_t bits = static_cast<uint32_t>(random());
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
        float back = 0;
        ASSERT_TRUE(engine::ParseFloatNumber(text, back)) << text;
        ASSERT_EQ(Bits(back), Bits(f)) << text;
    }
}

// A program that takes the user's locale must not start reading "0.5" as 0 or refusing it.
TEST(DecimalNumberTest, TheDecimalPointIsAPointInEveryLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    // Nothing needs restoring on this path, as a setlocale call that fails leaves the locale
    // unchanged.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    float out = 0;
    const bool point = engine::ParseFloatNumber("2.5", out);
    float other = 0;
    const bool commaRead = engine::ParseFloatNumber("2,5", other);
    // Must come after both reads and before the checks. The locale is shared by the whole process,
    // and the round-trip test above would print "0,1" with snprintf if it stayed changed.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_TRUE(point);
    EXPECT_EQ(out, 2.5f);
    EXPECT_FALSE(commaRead);
}

}  // namespace
