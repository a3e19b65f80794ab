/*
 * Checks the reading of whole and decimal numbers from text. Both parsers return whether they
 * accepted the text and hand the number back through their last argument; the tables pair texts
 * with the expected answer. The text has to be a number from its first character to its last, so
 * blanks and units are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text/NumberText.h"

namespace ym {
namespace {

TEST(NumberTextTest, AWholeNumberIsItsDigitsAndNothingElse) {
    struct Case {
        std::string text;
        bool read;
        // Looked at only when the text is read.
        uint64_t value;
    };
    // Leading zeros are fine and do not mean octal. 18446744073709551616 would wrap round to 0 in
    // 64 bits, so it has to be refused, not stored.
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"007", true, 7},
        {"18446744073709551615", true, UINT64_MAX},
        {"", false, 0},
        {"-1", false, 0},  // strtoull: the largest value
        {"-0", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1x", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"18446744073709551616", false, 0},  // one past the largest
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 42, so a parser that wrote to it on refusal would be noticed.
        uint64_t value = 42;
        EXPECT_EQ(NumberText::ParseWhole(c.text, uint64_t{0}, UINT64_MAX, value), c.read)
            << '"' << c.text << '"';
        EXPECT_EQ(value, c.read ? c.value : 42u)
            << '"' << c.text << "\": a refused value leaves it as it was";
    }
}

// Both bounds belong to the range: 1 and 999 are read, 0 and 1000 are not. 2147483648 does not
// even fit a 32-bit int.
TEST(NumberTextTest, AWholeNumberOutsideItsRangeIsRefused) {
    struct Case {
        std::string text;
        bool read;
    };
    // A signed type reads a '-', so that its range is what refuses it.
    const Case cases[] = {{"1", true},   {"999", true},   {"0", false},
                          {"-5", false}, {"1000", false}, {"2147483648", false}};
    for (const Case& c : cases) {
        int value = 42;
        EXPECT_EQ(NumberText::ParseWhole(c.text, 1, 999, value), c.read) << c.text;
    }
}

TEST(NumberTextTest, ADecimalIsWrittenAsAPersonWritesSeconds) {
    struct Case {
        std::string text;
        bool read;
        double value;
    };
    // Digits on one side of the point are enough, but a lone point is not, and an exponent needs
    // digits of its own.
    const Case cases[] = {
        {"2", true, 2.0},      {"0.25", true, 0.25},    {".5", true, 0.5},   {"5.", true, 5.0},
        {"1e-3", true, 0.001}, {"2.5E+2", true, 250.0}, {"", false, 0},      {".", false, 0},
        {"-0.5", false, 0},    {"+0.5", false, 0},      {" 0.5", false, 0},  {"0.5 ", false, 0},
        {"0.5s", false, 0},    {"1e", false, 0},        {"1e+", false, 0},   {"e3", false, 0},
        {"0x1p-6", false, 0},                                                 // strtod: hex
        {"inf", false, 0},     {"nan", false, 0},       {"1e999", false, 0},  // too large for a double
        {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        double value = 42.0;
        EXPECT_EQ(NumberText::ParseDecimal(c.text, value), c.read) << '"' << c.text << '"';
        // Compared exactly: a text has to give the same double as the literal beside it.
        EXPECT_EQ(value, c.read ? c.value : 42.0)
            << '"' << c.text << "\": a refused value leaves it as it was";
    }
}

}  // namespace
}  // namespace ym
