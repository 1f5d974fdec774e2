/*
 * Checks how a number held as a decimal string is shown in full, shortened and scientific form,
 * and how the player's choice among them is kept. The first test feeds one table of inputs to the
 * three formatters, which need no setup. The second creates a driver before it touches the stored
 * choice, because storing needs a writable folder, and then shows that fitting() obeys that
 * choice.
 */
#include <gtest/gtest.h>

#include "NumberNotation.h"
#include "TestDriver.h"

namespace {

std::string digits(std::size_t zeros, char lead = '1') {
    return lead + std::string(zeros, '0');
}

TEST(NumberNotation, TableOfCases) {
    struct Case {
        std::string number, full, shortForm, scientific;
    };
    // After T (twelve zeros) the suffixes are letter pairs, one per three zeros: aa is 15, az is
    // 15 + 25 * 3 = 90, ba is 93 and zz, the 676th, is 2040.
    const Case cases[] = {
        {"0", "0", "0", "0"},
        {"999", "999", "999", "999"},
        {"1000", "1,000", "1.00K", "1.00e3"},
        {"1999", "1,999", "1.99K", "1.99e3"},  // truncated, never rounded up
        {"999999", "999,999", "999K", "9.99e5"},
        {"1000000", "1,000,000", "1.00M", "1.00e6"},
        {"12345678", "12,345,678", "12.3M", "1.23e7"},
        {digits(9), "1,000,000,000", "1.00B", "1.00e9"},
        {digits(12), "1,000,000,000,000", "1.00T", "1.00e12"},
        {std::string(15, '9'), "999,999,999,999,999", "999T", "9.99e14"},
        {digits(15), "1,000,000,000,000,000", "1.00aa", "1.00e15"},
        {digits(18), "1,000,000,000,000,000,000", "1.00ab", "1.00e18"},
        {digits(90), "", "1.00az", "1.00e90"},
        {digits(93), "", "1.00ba", "1.00e93"},
        {digits(61), "", "10.0ap", "1.00e61"},
        {digits(2040), "", "1.00zz", "1.00e2040"},
        {std::string(2043, '9'), "", "999zz", "9.99e2042"},
        {digits(2043), "", "1.00e2043", "1.00e2043"},  // past zz
        {"-1234567", "-1,234,567", "-1.23M", "-1.23e6"},
    };
    for (const Case& c : cases) {
        // An empty full form means that the grouped text is not compared for this row.
        if (!c.full.empty()) {
            EXPECT_EQ(number_notation::full(c.number), c.full) << c.number;
        }
        EXPECT_EQ(number_notation::shortForm(c.number), c.shortForm) << c.number.size();
        EXPECT_EQ(number_notation::scientific(c.number), c.scientific) << c.number.size();
    }
}

TEST(NumberNotation, TheChoiceIsStoredAndCycles) {
    test::Driver driver;  // a fresh writable folder for the stored settings
    EXPECT_EQ(number_notation::stored(), NumberNotation::Auto);
    NumberNotation n = NumberNotation::Auto;
    const NumberNotation order[] = {NumberNotation::Full, NumberNotation::Short,
                                    NumberNotation::Scientific, NumberNotation::Auto};
    for (NumberNotation expected : order) {
        n = number_notation::next(n);
        EXPECT_EQ(n, expected);
        number_notation::store(n);
        EXPECT_EQ(number_notation::stored(), n);
    }
    number_notation::store(NumberNotation::Scientific);
    // The grouped form would fit in 20 characters, but a fixed choice outranks the width.
    EXPECT_EQ(number_notation::fitting("1234567", 20), "1.23e6");
    number_notation::store(NumberNotation::Auto);
    // Auto depends on the width: the grouped text has exactly nine characters, so it fits 9 and
    // gives way to the short form at 8.
    EXPECT_EQ(number_notation::fitting("1234567", 9), "1,234,567");
    EXPECT_EQ(number_notation::fitting("1234567", 8), "1.23M");
}

}  // namespace
