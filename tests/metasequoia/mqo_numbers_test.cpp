// Numbers as the reader takes them from a document.
#include "metasequoia/mqo_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The C library's conversion of a whole plain decimal number, the value every number must get.
float libraryValue(const std::string& number) { return std::strtof(number.c_str(), nullptr); }

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Short decimals take a shortcut; it must give the float the full conversion gives, bit for bit,
// at the edges of where it applies (24-bit digit values, ten fraction digits) and past them.
TEST(MqoNumbers, DecimalsGetTheNearestFloat) {
    const char* numbers[] = {
        "0",
        "-0",
        "-0.000",
        "1.",
        ".5",
        "-.25",
        "0.1",
        "0.3",
        "16777216",
        "16777217",
        "16777218",
        "167772170.000",
        "16777217.0",
        "1677721.7",
        "0.16777217",
        "0.0000000001",
        "0.00000000001",
        "9999999.5",
        "000000000000000000000012.5",
        "123456789012345678901234567890",
        "3.1415926535897932384626",
        "1e3",
        "2.5E-3",
        "-7e+2",
        "1e-50",
    };
    for (const char* number : numbers) {
        std::size_t position = 0;
        float value = 42.0f;
        ASSERT_TRUE(scanFloat(number, position, value)) << number;
        EXPECT_EQ(position, std::strlen(number)) << number;
        EXPECT_TRUE(sameBits(value, libraryValue(number))) << number << ": " << value;
    }
    // The way documents write coordinates and texture coordinates: fixed decimals of any size.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        char number[64];
        const double magnitude =
            double(random()) / 4294967296.0 * std::pow(10.0, int(random() % 10) - 3);
        std::snprintf(number, sizeof number, "%s%.*f", random() % 2 ? "-" : "", int(random() % 9),
                      magnitude);
        std::size_t position = 0;
        float value = 0.0f;
        ASSERT_TRUE(scanFloat(number, position, value));
        ASSERT_TRUE(sameBits(value, libraryValue(number))) << number << ": " << value;
    }
}

// What counts as a number and where reading stops.
TEST(MqoNumbers, SyntaxOfANumber) {
    struct Case {
        const char* text;
        bool read;
        std::size_t end;
        float value;
    };
    const Case cases[] = {
        {"  12.5 7", true, 6, 12.5f}, {"-3x", true, 2, -3.0f}, {"4e", true, 1, 4.0f},
        {"4e+", true, 1, 4.0f},       {".", false, 0, 0.0f},   {"-", false, 0, 0.0f},
        {"inf", false, 0, 0.0f},      {"0x1A", true, 1, 0.0f}, {"1e39", true, 4, 0.0f},
        {"", false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        std::size_t position = 0;
        float value = 99.0f;
        EXPECT_EQ(scanFloat(c.text, position, value), c.read) << c.text;
        EXPECT_EQ(position, c.end) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
