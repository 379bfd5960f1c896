#include "core/BigMoney.h"

#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr std::array<int64_t, 19> kPow10 = [] {
    std::array<int64_t, 19> table{};
    int64_t value = 1;
    for (auto& entry : table) {
        entry = value;
        value = value < std::numeric_limits<int64_t>::max() / 10 ? value * 10 : value;
    }
    return table;
}();

int64_t Pow10(int64_t exponent) {
    return kPow10[static_cast<size_t>(exponent)];
}

// Same definition as BigMoney::DigitCount, for 64-bit intermediates.
int64_t Digits(int64_t number) {
    int64_t digits = 0;
    for (; number >= 1; number /= 10) {
        ++digits;
    }
    return digits;
}

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

// A significand and power wider than the stored fields, so that no intermediate overflows.
struct Wide {
    int64_t significant = 0;
    int64_t power = 0;
};

// The game's truncation to three digits: positive numbers of three or more digits keep the
// leading three, anything else is left alone.
Wide Shorten(int64_t significant, int64_t power) {
    const int64_t digits = Digits(significant);
    if (significant >= 1 && digits >= 3) {
        return {significant / Pow10(digits - 3), power + digits - 3};
    }
    return {significant, power};
}

// Stores a wide result. A significand beyond 32 bits (a negative, or an operand copied unshortened)
// keeps the three leading digits of its magnitude, the truncation that positives get anyway.
BigMoney Store(Wide value, const char* operation) {
    if (!FitsInt32(value.significant)) {
        const int64_t sign = value.significant < 0 ? -1 : 1;
        const Wide magnitude = Shorten(sign * value.significant, value.power);
        value = {sign * magnitude.significant, magnitude.power};
    }
    if (!FitsInt32(value.power)) {
        throw std::overflow_error(std::string("BigMoney ") + operation + ": power " +
                                  std::to_string(value.power) + " does not fit 32 bits");
    }
    return {static_cast<int32_t>(value.significant), static_cast<int32_t>(value.power)};
}

Wide Add(Wide a, Wide b) {
    if (a.power == b.power) {
        const Wide sum = Shorten(a.significant + b.significant, 0);
        return {sum.significant, a.power + sum.power};
    }
    const int64_t difference = a.power - b.power;
    const Wide& larger = difference > 0 ? a : b;
    const Wide& smaller = difference > 0 ? b : a;
    if (difference > 2 || difference < -2) {
        return larger;
    }
    const int64_t shift = difference > 0 ? difference : -difference;
    const Wide sum = Shorten(larger.significant + smaller.significant / Pow10(shift), 0);
    return {sum.significant, larger.power + sum.power};
}

// The normal form of the class comment, kept wide so that it never fails.
Wide Normalize(const BigMoney& money) {
    int64_t magnitude = money.significant < 0 ? -static_cast<int64_t>(money.significant) : money.significant;
    int64_t power = money.power;
    // Money has no fractions: an amount below one unit is truncated to whole units.
    while (power < 0 && magnitude != 0) {
        magnitude /= 10;
        ++power;
    }
    if (magnitude == 0) {
        return {};
    }
    const Wide shortened = Shorten(magnitude, power);
    magnitude = shortened.significant;
    power = shortened.power;
    while (magnitude < 100 && power > 0) {
        magnitude *= 10;
        --power;
    }
    return {money.significant < 0 ? -magnitude : magnitude, power};
}

std::strong_ordering Compare(const BigMoney& a, const BigMoney& b) {
    const Wide x = Normalize(a);
    const Wide y = Normalize(b);
    const auto sign = [](int64_t value) { return (value > 0) - (value < 0); };
    if (const auto order = sign(x.significant) <=> sign(y.significant); order != 0) {
        return order;
    }
    // Same sign: in normal form a larger power means a larger magnitude.
    const auto magnitudeOrder =
        x.power != y.power ? x.power <=> y.power : std::abs(x.significant) <=> std::abs(y.significant);
    return x.significant < 0 ? 0 <=> magnitudeOrder : magnitudeOrder;
}

// The three leading digits of the exact integer held in a float of at least 2^62, and the count of
// digits dropped. 128 bits in 32-bit limbs hold any finite float exactly.
Wide LeadingDigitsOfHugeFloat(float magnitude) {
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 24));
    const int shift = exponent - 24;
    std::array<uint32_t, 4> limbs{}; // least significant first
    const uint64_t placed = mantissa << (shift % 32);
    const auto index = static_cast<size_t>(shift / 32);
    limbs[index] = static_cast<uint32_t>(placed);
    if (index + 1 < limbs.size()) {
        limbs[index + 1] = static_cast<uint32_t>(placed >> 32);
    }
    int64_t dropped = 0;
    while (limbs[3] != 0 || limbs[2] != 0 || limbs[1] != 0 || limbs[0] >= 1000) {
        uint64_t remainder = 0;
        for (size_t i = limbs.size(); i-- > 0;) {
            const uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<uint32_t>(current / 10);
            remainder = current % 10;
        }
        ++dropped;
    }
    return {limbs[0], dropped};
}

std::string Suffix(int64_t group) {
    switch (group) {
    case 0:
        return "";
    case 1:
        return "K";
    case 2:
        return "M";
    case 3:
        return "B";
    case 4:
        return "t";
    case 5:
        return "q";
    default:
        break;
    }
    if (group <= 30) {
        return std::string(1, static_cast<char>(group + 60)); // 6 is 'B' ... 30 is 'Z'
    }
    const auto letter = static_cast<char>('A' + (group - 5) % 26);
    return std::string(static_cast<size_t>((group - 5) / 26 + 1), letter);
}

// Text of a positive normalised magnitude.
std::string MagnitudeText(Wide value) {
    const int64_t totalDigits = Digits(value.significant) + value.power;
    if (totalDigits < 4) {
        return std::to_string(value.significant);
    }
    // One, two or three digits before the separator. The three-digit significand divided by
    // 10^k is written from its integer digits: exactly the shortest text of the float quotient,
    // and free of the locale.
    const int64_t fractionDigits = (3 - totalDigits % 3) % 3;
    std::string text = std::to_string(value.significant / Pow10(fractionDigits));
    std::string fraction = std::to_string(value.significant % Pow10(fractionDigits) + Pow10(fractionDigits));
    fraction.erase(0, 1); // the added power of ten keeps the leading zeros
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text + Suffix((totalDigits - 1) / 3);
}

} // namespace

int32_t BigMoney::DigitCount(int32_t number) {
    return static_cast<int32_t>(Digits(number));
}

BigMoney::AdjustValue BigMoney::AdjustSignificant(int32_t newSignificant) {
    const Wide adjusted = Shorten(newSignificant, 0);
    return {static_cast<int32_t>(adjusted.significant), static_cast<int32_t>(adjusted.power)};
}

BigMoney BigMoney::Normalized() const {
    return Store(Normalize(*this), "normalisation");
}

std::string BigMoney::ToString() const {
    const Wide value = Normalize(*this);
    if (value.significant < 0) {
        return "-" + MagnitudeText({-value.significant, value.power});
    }
    return MagnitudeText(value);
}

BigMoney operator+(const BigMoney& a, const BigMoney& b) {
    return Store(Add({a.significant, a.power}, {b.significant, b.power}), "addition");
}

BigMoney operator-(const BigMoney& a, const BigMoney& b) {
    Wide result = Add({a.significant, a.power}, {-static_cast<int64_t>(b.significant), b.power});
    if (result.significant >= 1 && Digits(result.significant) >= 3) {
        return Store(result, "subtraction");
    }
    // The one-step repair of a result that lost digits; skipped where ten times the significand
    // would no longer fit (only reachable with huge non-normal operands).
    if (result.power >= 1 && FitsInt32(result.significant * 10)) {
        result.significant *= 10;
        result.power -= 1;
    }
    return Store(result, "subtraction");
}

BigMoney operator*(float factor, const BigMoney& b) {
    if (!std::isfinite(factor)) {
        throw std::invalid_argument("BigMoney multiplication: the float factor must be finite, got " +
                                    FloatText(factor));
    }
    // In float, as money has always been multiplied; nearbyint rounds halves to even.
    const float product = std::nearbyint(static_cast<float>(b.significant) * factor);
    if (!std::isfinite(product)) {
        throw std::overflow_error("BigMoney multiplication: " + FloatText(factor) + " x " +
                                  std::to_string(b.significant) + " overflows a float");
    }
    constexpr float kInt64Safe = 0x1p62f;
    if (std::fabs(product) < kInt64Safe) {
        return Store(Shorten(static_cast<int64_t>(product), b.power), "multiplication");
    }
    const Wide leading = LeadingDigitsOfHugeFloat(std::fabs(product));
    const int64_t sign = product < 0 ? -1 : 1;
    return Store({sign * leading.significant, b.power + leading.power}, "multiplication");
}

BigMoney operator*(const BigMoney& a, const BigMoney& b) {
    const int64_t product = static_cast<int64_t>(a.significant) * b.significant;
    return Store(Shorten(product, static_cast<int64_t>(a.power) + b.power), "multiplication");
}

bool operator==(const BigMoney& a, const BigMoney& b) {
    return Compare(a, b) == 0;
}
bool operator!=(const BigMoney& a, const BigMoney& b) {
    return Compare(a, b) != 0;
}
bool operator<(const BigMoney& a, const BigMoney& b) {
    return Compare(a, b) < 0;
}
bool operator>(const BigMoney& a, const BigMoney& b) {
    return Compare(a, b) > 0;
}
bool operator<=(const BigMoney& a, const BigMoney& b) {
    return Compare(a, b) <= 0;
}
bool operator>=(const BigMoney& a, const BigMoney& b) {
    return Compare(a, b) >= 0;
}
