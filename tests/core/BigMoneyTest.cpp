/*
 * Checks an amount stored as significant × 10^power against tables of expected results: (123, 2)
 * is 12300 and prints as "12.3K". Arithmetic rows compute their result in place and pass through
 * ExpectResults, which checks the stored pair as well as the text, because == accepts different
 * pairs of equal value. The normalising, comparing and printing tests feed in hand-built pairs
 * instead, including zeros with a power, short significands and negative powers. The locale
 * fixture at the end changes process-wide state and has to restore it for the tests that follow.
 */
#include "core/BigMoney.h"

#include <array>
#include <clocale>
#include <compare>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

// Failure messages show the raw fields rather than bytes.
static void PrintTo(const BigMoney& money, std::ostream* out) {
    *out << "(" << money.significant << ", " << money.power << ")";
}

namespace {

// The 32-bit limits are used as edge inputs. kMin has no positive counterpart in 32 bits, so
// negating it needs a wider type.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The stored fields, which == deliberately does not compare.
std::pair<int32_t, int32_t> Raw(const BigMoney& money) {
    // A pair is compared as a unit, so (50, 2) and (500, 1) stay distinct here although both are
    // worth 5000.
    return {money.significant, money.power};
}

// The result is computed while the table is being built, so an operator that throws ends the test
// before its first row is checked.
struct ResultCase {
    const char* what;
    BigMoney result;
    std::pair<int32_t, int32_t> raw;
    const char* text;
};

// A pointer range lets tables of different lengths share this check. EXPECT lets later rows run
// after a failure, and the label tells which row failed.
void ExpectResults(const ResultCase* begin, const ResultCase* end) {
    for (const ResultCase* c = begin; c != end; ++c) {
        EXPECT_EQ(Raw(c->result), c->raw) << c->what;
        EXPECT_EQ(c->result.ToString(), c->text) << c->what;
    }
}

// Zero and negative numbers give 0, so the count says nothing about the length of a negative
// number.
TEST(BigMoneyDigits, DigitCountCountsOnlyPositiveNumbers) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {-5, 0},  {kMin, 0}, {1, 1},    {9, 1},
                                                 {10, 2}, {999, 3}, {1000, 4}, {kMax, 10}};
    for (const auto& [number, digits] : cases) {
        EXPECT_EQ(BigMoney::DigitCount(number), digits) << number;
    }
}

// Extra digits are cut, not rounded, and the power counts the cuts: 123456 becomes 123 with power
// 3. Negative numbers come back untouched, so -5000 keeps its four digits.
TEST(BigMoneyDigits, AdjustSignificantKeepsThreeLeadingDigits) {
    const std::pair<int32_t, BigMoney::AdjustValue> cases[] = {
        {555, {555, 0}}, {5555, {555, 1}},    {123456, {123, 3}}, {99, {99, 0}},
        {0, {0, 0}},     {-5000, {-5000, 0}}, {kMax, {214, 7}},
    };
    for (const auto& [number, expected] : cases) {
        const BigMoney::AdjustValue adjusted = BigMoney::AdjustSignificant(number);
        EXPECT_EQ(adjusted, expected)
            << number << " gave (" << adjusted.significant << ", " << adjusted.power << ")";
    }
}

// Addends meet at the larger power: 456 at power 1 becomes 45 at power 2, and 123 + 45 = 168. Over
// a gap of four powers nothing is left of 456. Products multiply significands and add powers: 100
// × 200 at power 1 is 20000, cut twice to (200, 3).
TEST(BigMoneyArithmetic, KeepsTheGamesTruncatingResults) {
    const ResultCase cases[] = {
        {"(999,0)+(1,0)", BigMoney(999, 0) + BigMoney(1, 0), {100, 1}, "1K"},
        {"(999,0)+(999,0) truncates the 8", BigMoney(999, 0) + BigMoney(999, 0), {199, 1}, "1.99K"},
        {"(123,2)+(456,1) adds 45", BigMoney(123, 2) + BigMoney(456, 1), {168, 2}, "16.8K"},
        {"(456,1)+(123,2) is symmetric", BigMoney(456, 1) + BigMoney(123, 2), {168, 2}, "16.8K"},
        {"(123,5)+(456,1) drops the small one", BigMoney(123, 5) + BigMoney(456, 1), {123, 5}, "12.3M"},
        {"(50,0)-(100,0)", BigMoney(50, 0) - BigMoney(100, 0), {-50, 0}, "-50"},
        {"(100,1)-(100,1)", BigMoney(100, 1) - BigMoney(100, 1), {0, 0}, "0"},
        {"(500,0)x(500,0)", BigMoney(500, 0) * BigMoney(500, 0), {250, 3}, "250K"},
        {"2x(600,3)", 2.0f * BigMoney(600, 3), {120, 4}, "1.2M"},
        {"loop factor 2x(500,0)", 2.0f * BigMoney(500, 0), {100, 1}, "1K"},
        {"(1,0)x(100,1)", BigMoney(1, 0) * BigMoney(100, 1), {100, 1}, "1K"},
        {"(100,1)x(200,0)", BigMoney(100, 1) * BigMoney(200, 0), {200, 3}, "200K"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

// Rounding to an integer comes before the cut to three digits: 1.5 × 999 = 1498.5 rounds to 1498,
// which is then cut to (149, 1).
TEST(BigMoneyArithmetic, FloatFactorRoundsHalvesToEven) {
    const ResultCase cases[] = {
        {"0.5x(3,0)", 0.5f * BigMoney(3, 0), {2, 0}, "2"},
        {"0.5x(5,0): 2.5 gives 2", 0.5f * BigMoney(5, 0), {2, 0}, "2"},
        {"0.5x(7,0): 3.5 gives 4", 0.5f * BigMoney(7, 0), {4, 0}, "4"},
        {"-0.5x(5,0)", -0.5f * BigMoney(5, 0), {-2, 0}, "-2"},
        {"1.5x(999,0): 1498.5 gives 1498", 1.5f * BigMoney(999, 0), {149, 1}, "1.49K"},
        {"0.4x(1,0)", 0.4f * BigMoney(1, 0), {0, 0}, "0"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

// Results outside normal form keep their raw fields but must print by their value.
TEST(BigMoneyArithmetic, NonNormalResultsKeepTheirFieldsButShowTheirValue) {
    // A short difference is multiplied by ten once, not until it has three digits: 123 - 120
    // leaves 3 at power 2, stored as (30, 1). The same step gives (0, 1) for a zero and (-9990, 2)
    // for -999 at power 3. A float factor skips it, so 0.1 × (500, 2) stays (50, 2).
    const ResultCase cases[] = {
        {"(100,2)-(100,2): zero with a power", BigMoney(100, 2) - BigMoney(100, 2), {0, 1}, "0"},
        {"(123,2)-(120,2): repaired one step only", BigMoney(123, 2) - BigMoney(120, 2), {30, 1}, "300"},
        {"0.1x(500,2): short significand", 0.1f * BigMoney(500, 2), {50, 2}, "5K"},
        {"(1,0)-(999,3): negative, repaired", BigMoney(1, 0) - BigMoney(999, 3), {-9990, 2}, "-999K"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(BigMoneyArithmetic, WideIntermediatesNeverOverflow) {
    // min × min is 2^62 and fits 64 bits, while a float factor of 2^70 does not. Negative results
    // are cut only when they leave 32 bits: min × 1 keeps its fields, min × 2 becomes (-429, 7).
    // Subtracting min yields 2147483648, one more than kMax, even where the other operand is a
    // zero that contributes nothing.
    const ResultCase cases[] = {
        {"max x max", BigMoney(kMax, 0) * BigMoney(kMax, 0), {461, 16}, "4.61B"},
        {"min x min", BigMoney(kMin, 0) * BigMoney(kMin, 0), {461, 16}, "4.61B"},
        {"min x 2: negative beyond 32 bits", BigMoney(kMin, 0) * BigMoney(2, 0), {-429, 7}, "-4.29B"},
        {"min x 1 still fits", BigMoney(kMin, 0) * BigMoney(1, 0), {kMin, 0}, "-2.14B"},
        {"(999,0)x(999,0)", BigMoney(999, 0) * BigMoney(999, 0), {998, 3}, "998K"},
        {"4 x max", 4.0f * BigMoney(kMax, 0), {858, 7}, "8.58B"},
        {"-3 x max", -3.0f * BigMoney(kMax, 0), {-644, 7}, "-6.44B"},
        {"2^70 x 1: beyond 64 bits", 0x1p70f * BigMoney(1, 0), {118, 19}, "1.18C"},
        {"2^70 x -1", 0x1p70f * BigMoney(-1, 0), {-118, 19}, "-1.18C"},
        {"largest float", std::numeric_limits<float>::max() * BigMoney(1, 0), {340, 36}, "340H"},
        {"max + max", BigMoney(kMax, 0) + BigMoney(kMax, 0), {429, 7}, "4.29B"},
        {"min - max", BigMoney(kMin, 0) - BigMoney(kMax, 0), {-429, 7}, "-4.29B"},
        {"0 - min", BigMoney(0, 0) - BigMoney(kMin, 0), {214, 7}, "2.14B"},
        {"(0,5) - (min,9): copied operand", BigMoney(0, 5) - BigMoney(kMin, 9), {214, 16}, "2.14B"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(BigMoneyArithmetic, UnrepresentableResultsAreReported) {
    const BigMoney one(1, 0);
    EXPECT_THROW((void)(std::numeric_limits<float>::quiet_NaN() * one), std::invalid_argument);
    EXPECT_THROW((void)(std::numeric_limits<float>::infinity() * one), std::invalid_argument);
    EXPECT_THROW((void)(std::numeric_limits<float>::max() * BigMoney(2, 0)), std::overflow_error);
    // The powers alone already add up to kMax + 1 here. In the sum below they stay at kMax until
    // 1998 has to lose a digit and raise the power.
    EXPECT_THROW((void)(BigMoney(100, kMax) * BigMoney(100, 1)), std::overflow_error);
    EXPECT_THROW((void)(BigMoney(999, kMax) + BigMoney(999, kMax)), std::overflow_error);
    try {
        (void)(BigMoney(100, kMax) * BigMoney(100, 1));
    } catch (const std::overflow_error& error) {
        // EXPECT_THROW checks only the type, so the call is repeated to look at the message.
        EXPECT_NE(std::string(error.what()).find("power"), std::string::npos) << error.what();
    }
}

TEST(BigMoneyNormalized, GivesEveryValueItsNormalForm) {
    // In normal form zero is (0, 0), and a significand has fewer than three digits only at power
    // 0: (5, 2) becomes (500, 0). Negative powers are divided out with truncation: (12345, -1) is
    // 1234, then (123, 1).
    const std::pair<BigMoney, std::pair<int32_t, int32_t>> cases[] = {
        {{0, 5}, {0, 0}},      {{0, -3}, {0, 0}},       {{5, 2}, {500, 0}},           {{50, 2}, {500, 1}},
        {{999, 0}, {999, 0}},  {{100, 1}, {100, 1}},    {{1234, 0}, {123, 1}},        {{-1234, 0}, {-123, 1}},
        {{-30, 1}, {-300, 0}}, {{kMax, 0}, {214, 7}},   {{kMin, 0}, {-214, 7}},       {{kMin, 3}, {-214, 10}},
        {{5, -1}, {0, 0}},     {{12345, -1}, {123, 1}}, {{7, kMax}, {700, kMax - 2}},
    };
    for (const auto& [money, normal] : cases) {
        // PrintToString finds the PrintTo above by argument-dependent lookup, which is why that
        // function stands in BigMoney's own namespace and not in the anonymous one.
        EXPECT_EQ(Raw(money.Normalized()), normal) << testing::PrintToString(money);
    }
    // Cutting 5000 to 500 would need power kMax + 1.
    EXPECT_THROW((void)BigMoney(5000, kMax).Normalized(), std::overflow_error);
}

TEST(BigMoneyCompare, OrdersByNormalisedSignedValue) {
    struct Case {
        const char* what;
        BigMoney a;
        BigMoney b;
        std::strong_ordering expected;
    };
    // Negatives reverse the order of magnitudes: -1000 is less than -999. In the last row the
    // normal power of (5000, kMax) is kMax + 1, where Normalized() throws, yet the comparison
    // still has to give an order.
    const Case cases[] = {
        {"next power is larger", {100, 1}, {999, 0}, std::strong_ordering::greater},
        {"same value", {5, 0}, {5, 0}, std::strong_ordering::equal},
        {"every zero is one zero", {0, 3}, {0, 0}, std::strong_ordering::equal},
        {"zero with a power is small",
         BigMoney(100, 2) - BigMoney(100, 2),
         {999, 0},
         std::strong_ordering::less},
        {"short significand", {50, 2}, {500, 1}, std::strong_ordering::equal},
        {"short significand vs three digits", {50, 2}, {501, 1}, std::strong_ordering::less},
        {"repaired difference", BigMoney(123, 2) - BigMoney(120, 2), {299, 0}, std::strong_ordering::greater},
        {"digits past three are truncated", {1234, 0}, {123, 1}, std::strong_ordering::equal},
        {"negative below a smaller positive", {-500, 3}, {1, 0}, std::strong_ordering::less},
        {"negative below zero", {-1, 0}, {0, 5}, std::strong_ordering::less},
        {"larger magnitude is smaller", {-100, 1}, {-999, 0}, std::strong_ordering::less},
        {"negatives of equal value", {-50, 2}, {-500, 1}, std::strong_ordering::equal},
        {"min against max", {kMin, 0}, {kMax, 0}, std::strong_ordering::less},
        {"powers beyond 32 bits after normalising", {5000, kMax}, {999, kMax}, std::strong_ordering::greater},
    };
    for (const Case& c : cases) {
        for (const bool swapped : {false, true}) {
            const BigMoney& a = swapped ? c.b : c.a;
            const BigMoney& b = swapped ? c.a : c.b;
            // Comparing 0 with an ordering reverses it: greater turns into less, and equal stays
            // equal.
            const std::strong_ordering order = swapped ? 0 <=> c.expected : c.expected;
            SCOPED_TRACE(std::string(c.what) + (swapped ? " (swapped)" : ""));
            EXPECT_EQ(a < b, order < 0);
            EXPECT_EQ(a > b, order > 0);
            EXPECT_EQ(a <= b, order <= 0);
            EXPECT_EQ(a >= b, order >= 0);
            EXPECT_EQ(a == b, order == 0);
            EXPECT_EQ(a != b, order != 0);
        }
    }
}

// Trailing zeros and a bare decimal point are dropped, so (100, 1) is "1K" and not "1.00K".
// Fractions below one are cut: 100.5 prints as "100".
TEST(BigMoneyText, ShowsTheNormalisedValue) {
    const std::pair<BigMoney, const char*> cases[] = {
        {{0, 0}, "0"},        {{0, 7}, "0"},          {{999, 0}, "999"},   {{100, 1}, "1K"},
        {{101, 1}, "1.01K"},  {{100, 2}, "10K"},      {{120, 3}, "120K"},  {{123, 4}, "1.23M"},
        {{500, 16}, "5B"},    {{500, 7}, "5B"},       {{5, 2}, "500"},     {{50, 2}, "5K"},
        {{1234, 0}, "1.23K"}, {{-1234, 0}, "-1.23K"}, {{-999, 0}, "-999"}, {{kMin, 0}, "-2.14B"},
        {{5, -1}, "0"},       {{1005, -1}, "100"},
    };
    for (const auto& [money, text] : cases) {
        EXPECT_EQ(money.ToString(), text) << testing::PrintToString(money);
    }
}

// A suffix need not be unique, as "B" stands for both group 3 and group 6. Single letters end with
// "Z" at group 30; each further letter count then lasts 26 groups, "AA" at 31 to "ZZ" at 56.
TEST(BigMoneyText, SuffixFollowsTheGroupOfThreeDigits) {
    // (100, 3g - 2) is exactly 10^(3g), shown as "1" and the suffix of group g.
    const std::pair<int32_t, const char*> cases[] = {
        {1, "K"},  {2, "M"},  {3, "B"},   {4, "t"},   {5, "q"},   {6, "B"},    {7, "C"},    {8, "D"},
        {29, "Y"}, {30, "Z"}, {31, "AA"}, {32, "BB"}, {56, "ZZ"}, {57, "AAA"}, {82, "ZZZ"}, {83, "AAAA"},
    };
    for (const auto& [group, suffix] : cases) {
        EXPECT_EQ(BigMoney(100, 3 * group - 2).ToString(), std::string("1") + suffix) << "group " << group;
    }
    EXPECT_EQ(BigMoney(999, 90).ToString(), "999Z") << "exponent 92 is the last single letter";
    EXPECT_EQ(BigMoney(100, 91).ToString(), "1AA") << "exponent 93 starts the doubled letters";
}

// Switches the process to a locale with a comma decimal separator and back.
class BigMoneyCommaLocale : public ::testing::Test {
protected:
    // The C locale name is copied into a string because a later setlocale call may overwrite the
    // buffer returned here.
    void SetUp() override {
        _savedC = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
            try {
                // The constructor throws runtime_error for a locale that is not installed. Making
                // a named locale global also sets the C locale, which snprintf reads.
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                continue;
            }
            if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                _switched = true;
                return;
            }
        }
        // A locale that was installed but had no comma may still be active at this point.
        Restore();
        GTEST_SKIP() << "no locale with a comma decimal separator is installed";
    }
    // Also runs after a skip, so Restore can run twice; the second call sets the same values
    // again.
    void TearDown() override { Restore(); }

    bool _switched = false;

private:
    void Restore() {
        // This call can change the C locale too, so the saved C name has to be set after it.
        std::locale::global(_savedCpp);
        std::setlocale(LC_ALL, _savedC.c_str());
    }

    // Default construction copies the global locale, here before SetUp changes it.
    std::locale _savedCpp;
    std::string _savedC;
};

TEST_F(BigMoneyCommaLocale, TextKeepsTheFullStop) {
    ASSERT_TRUE(_switched);
    std::array<char, 16> probe{};
    // Shows that C formatting really follows the comma locale; without this the checks below could
    // pass without testing anything.
    std::snprintf(probe.data(), probe.size(), "%g", 1.5);
    ASSERT_STREQ(probe.data(), "1,5") << "the locale did not take effect";
    EXPECT_EQ(BigMoney(123, 1).ToString(), "1.23K");
    EXPECT_EQ(BigMoney(123, 2).ToString(), "12.3K");
    EXPECT_EQ(BigMoney(-150, 4).ToString(), "-1.5M");
}

} // namespace
