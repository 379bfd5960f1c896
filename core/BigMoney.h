#pragma once
// Money as an integer significand times a power of ten. Prices grow with every loop through the
// level list far beyond 32 bits, so only about three significant digits are kept and the power
// carries the size; every arithmetic step truncates back to three digits.
//
// The arithmetic results are kept exactly as the game has always computed them, because saved
// records and tuned prices depend on them, even where a result leaves normal form (a zero with a
// power, a significand below 100 at a positive power, a negative significand). Comparisons and the
// text never look at the raw fields: they work on the normalised value, so every form of a number
// compares and prints the same.
//
// Normal form: power 0 and a significand of at most 999 in magnitude, or a positive power and a
// three-digit significand (100 to 999 in magnitude); zero is (0, 0) only.
#include <cstdint>
#include <string>

class BigMoney {
public:
    // A significand shortened to at most three digits and the power of ten it gave up.
    struct AdjustValue {
        int32_t significant = 0;
        int32_t power = 0;

        constexpr AdjustValue(int32_t newSignificant, int32_t newPower)
            : significant(newSignificant), power(newPower) {}
        constexpr bool operator==(const AdjustValue&) const = default;
    };

    int32_t significant = 0;
    int32_t power = 0;

    constexpr BigMoney() = default;
    constexpr BigMoney(int32_t newSignificant, int32_t newPower)
        : significant(newSignificant), power(newPower) {}
    constexpr BigMoney(const BigMoney&) = default;
    constexpr BigMoney& operator=(const BigMoney&) = default;

    // Decimal digits of number when it is at least 1; 0 for zero and for negatives.
    [[nodiscard]] static int32_t DigitCount(int32_t number);

    // Numbers of at least three digits keep their three leading ones (truncated) and return the
    // dropped count as power; anything else comes back unchanged with power 0.
    [[nodiscard]] static AdjustValue AdjustSignificant(int32_t newSignificant);

    // The same value in normal form: digits beyond three move into the power (truncated), a short
    // significand at a positive power takes digits back from it, every zero becomes (0, 0), a
    // negative keeps its sign on the normalised magnitude, and amounts below one (negative
    // powers) are truncated to whole units. Throws std::overflow_error when the power would leave
    // 32 bits.
    [[nodiscard]] BigMoney Normalized() const;

    void SetZero() {
        significant = 0;
        power = 0;
    }

    // Abbreviated display text of the normalised value: in full below 1000, otherwise up to three
    // digits with "." as the decimal separator (whatever the locale) and a suffix: K, M, B, t, q,
    // then single letters B..Z, then doubled letters AA..ZZ, tripled from AAA and so on. Negative
    // amounts show as "-" and the text of their magnitude.
    [[nodiscard]] std::string ToString() const;
};

// Sum truncated to three digits; an operand more than two powers smaller is dropped entirely.
// Intermediates are 64-bit; a result whose significand would not fit 32 bits keeps its three
// leading digits. Throws std::overflow_error when the power would leave 32 bits.
[[nodiscard]] BigMoney operator+(const BigMoney& a, const BigMoney& b);
// a + (-b), then a result that lost digits takes back one digit from the power, once.
[[nodiscard]] BigMoney operator-(const BigMoney& a, const BigMoney& b);
// The float product of the significand, rounded half to even, truncated to three digits.
// Throws std::invalid_argument for a NaN or infinite factor and std::overflow_error when the
// float product itself overflows or the power would leave 32 bits.
[[nodiscard]] BigMoney operator*(float factor, const BigMoney& b);
// The exact 64-bit product of the significands truncated to three digits; the powers add.
// Throws std::overflow_error when the power would leave 32 bits.
[[nodiscard]] BigMoney operator*(const BigMoney& a, const BigMoney& b);

// Comparisons are by value of the normalised operands, signed: any negative amount is less
// than zero and than any positive amount. Equality is normalised too, so (0, 3) == (0, 0)
// and (50, 2) == (500, 1); the raw fields may still differ.
[[nodiscard]] bool operator==(const BigMoney& a, const BigMoney& b);
[[nodiscard]] bool operator!=(const BigMoney& a, const BigMoney& b);
[[nodiscard]] bool operator<(const BigMoney& a, const BigMoney& b);
[[nodiscard]] bool operator>(const BigMoney& a, const BigMoney& b);
[[nodiscard]] bool operator<=(const BigMoney& a, const BigMoney& b);
[[nodiscard]] bool operator>=(const BigMoney& a, const BigMoney& b);
