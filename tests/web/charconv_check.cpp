// The browser build's floating-point std::to_chars and std::from_chars (cmake/web-include/
// charconv, over a C++ library that lacks them) must write what the desktop's standard library
// writes. scripts/test-web builds this file with g++ and with em++ and compares the outputs.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
// With no format given, to_chars writes the shortest digits that read back to the same value and
// picks fixed or scientific by length, fixed on a tie. It adds no terminating zero, so the string
// is built from the range up to result.ptr.
template <class T> std::string Text(T value) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string("(does not fit)");
}
// Fixed notation can outgrow the 128 characters: 5e-324 needs 326 of them ("0.", 323 zeros and the
// 5), so its line reads "(does not fit)" in that column.
template <class T> std::string Text(T value, std::chars_format format) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string("(does not fit)");
}
template <class T> std::string Text(T value, std::chars_format format, int precision) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string("(does not fit)");
}
} // namespace

int main() {
    const double doubles[] = {
        0.0,    -0.0,      1.0,     -2.5, 100.0,          0.1,    0.001,
        1e20,   1234567.0, 123.456, 1e-7, 3.0e15,         1e16,   0.3,
        2.5e-5, 1.0 / 3.0, 65536.0, 1e21, 123456789012.0, 5e-324, 1.7976931348623157e308};
    for (double d : doubles) {
        std::printf("%s | %s | %s | %s\n", Text(d).c_str(), Text(d, std::chars_format::fixed).c_str(),
                    Text(d, std::chars_format::scientific).c_str(),
                    Text(d, std::chars_format::fixed, 2).c_str());
    }
    const float floats[] = {0.1f,  1.5f,  3.3f,    7.038531e-26f,  16777216.0f,
                            1e10f, 0.05f, -12.75f, 1.17549435e-38f};
    for (float f : floats) {
        std::printf("%s | %s\n", Text(f).c_str(), Text(f, std::chars_format::fixed).c_str());
    }
    // With precision 0 neither a decimal point nor a fraction is written: "2700000000000".
    std::printf("%s\n", Text(std::floor(2.7e12), std::chars_format::fixed, 0).c_str());
    // Four characters cannot hold the six of "123456", so this reaches the value_too_large path.
    char small[4];
    const auto tooLong = std::to_chars(small, small + sizeof small, 123456.0);
    std::printf("too long: %d\n", tooLong.ec == std::errc::value_too_large);
    const char* texts[] = {"12.5abc", "-0.25", "1e5", "x1", "+3", ""};
    for (const char* t : texts) {
        // A failed parse leaves the value untouched, so -1 in the output marks "x1", "+3"
        // (from_chars takes no leading plus) and "", with 0 characters read. "12.5abc" succeeds
        // after 4 characters.
        double value = -1.0;
        const std::string s = t;
        const auto read = std::from_chars(s.data(), s.data() + s.size(), value);
        std::printf("'%s' -> %g, %d chars, ok %d\n", t, value, static_cast<int>(read.ptr - s.data()),
                    read.ec == std::errc{});
    }
}
