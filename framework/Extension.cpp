/*
 * Independent helpers for parsing and shortening numbers, for angles and ranges, for rays, curves
 * and ellipses, and for moving a value towards a target. The moving functions keep no state: the
 * caller passes the current value on each step, it is changed in place, and it is set exactly to
 * the target once it is near enough. Those that return bool answer true on the step that snaps.
 */
#include "framework/Extension.h"

#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace Murn {
namespace {

std::string ShortestText(float value) {
    char buffer[48];
    // Without a format, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 0.1f becomes "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

bool IsSpace(char c) {
    // The codes from tab to carriage return are consecutive and also cover line feed, vertical tab
    // and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float ClampComponent(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

} // namespace

// The map keeps its keys ascending, which AbbreviateNumber relies on when it walks backwards from
// the largest.
const std::map<int64_t, std::string> Extension::abbrevations = {
    {1000, "K"},
    {1000000, "M"},
    {1000000000, "B"},
    {1000000000000, "T"},
};

int Extension::ToInt(std::string_view input) {
    const auto fail = [input]() {
        throw std::invalid_argument("ToInt: \"" + std::string(input) + "\" is not a decimal integer");
    };
    std::size_t begin = 0;
    std::size_t end = input.size();
    while (begin < end && IsSpace(input[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(input[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (input[begin] == '+' || input[begin] == '-')) {
        negative = input[begin] == '-';
        ++begin;
    }
    // Empty text, blanks alone and a sign without digits all end here.
    if (begin == end) {
        fail();
    }
    // The magnitude of the most negative int is one more than the largest positive one.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int>::min())
                                   : static_cast<int64_t>(std::numeric_limits<int>::max());
    int64_t magnitude = 0;
    bool overflow = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = input[i];
        if (c < '0' || c > '9') {
            fail();
        }
        // After an overflow the loop still checks the remaining characters, so a long number with
        // a letter in it is reported as malformed and not as out of range. The magnitude stops
        // growing, which keeps it well inside 64 bits.
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            overflow = magnitude > limit;
        }
    }
    if (overflow) {
        throw std::out_of_range("ToInt: \"" + std::string(input) + "\" is outside the 32-bit integer range");
    }
    // Negated in 64 bits, since 2147483648 has no positive int although its negative fits.
    return static_cast<int>(negative ? -magnitude : magnitude);
}

glm::vec3 Extension::Clamp(glm::vec3 value, glm::vec3 min, glm::vec3 max) {
    return {ClampComponent(value.x, min.x, max.x), ClampComponent(value.y, min.y, max.y),
            ClampComponent(value.z, min.z, max.z)};
}

glm::vec3 Extension::Clamp(glm::vec3 value, float min, float max) {
    return Clamp(value, glm::vec3(min), glm::vec3(max));
}

glm::vec3 Extension::NegativeAngle(glm::vec3& rotate) {
    for (int i = 0; i < 3; ++i) {
        // Takes off one turn at most, so angles are expected in 0 to 360: 270 becomes -90 and 180
        // stays. The caller's vector is changed as well as returned.
        if (rotate[i] > 180.0f) {
            rotate[i] -= 360.0f;
        }
    }
    return rotate;
}

float Extension::Remap(float value, float from1, float to1, float from2, float to2) {
    // Remap(5, 0, 10, 100, 200) gives 100 + 0.5 * 100 = 150. Values outside the first range are
    // extrapolated, not clamped; from1 and to1 must differ.
    return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

glm::vec3 Extension::RotateDistanceCenter(glm::vec3 center, glm::vec3 distance, glm::vec3 angles) {
    const glm::quat aboutZ = glm::angleAxis(glm::radians(angles.z), glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::quat aboutX = glm::angleAxis(glm::radians(angles.x), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat aboutY = glm::angleAxis(glm::radians(angles.y), glm::vec3(0.0f, 1.0f, 0.0f));
    // The product applies from right to left: first about z, then x, then y. Another order gives
    // another rotation.
    return center + (aboutY * aboutX * aboutZ) * distance;
}

glm::vec3 Extension::GetPointOnBezier(glm::vec3 p0, glm::vec3 m0, glm::vec3 p1, float normalizedTime) {
    // Blending the two blends gives a quadratic curve: at 0.5 it is a quarter of p0, half of m0
    // and a quarter of p1. m0 pulls the curve without generally lying on it.
    return Lerp(Lerp(p0, m0, normalizedTime), Lerp(m0, p1, normalizedTime), normalizedTime);
}

glm::vec3 Extension::RayToPointAtX(const Ray& ray, float x) {
    // Solves origin.x + direction.x * t = x: from 10 with direction -2 to x = 4, t is 6 / 2 = 3.
    // The direction need not have unit length but must not be parallel to the plane; a negative t
    // gives a point behind the origin.
    const float t = (ray.origin.x - x) / -ray.direction.x;
    return ray.origin + ray.direction * t;
}

glm::vec3 Extension::RayToPointAtY(const Ray& ray, float y) {
    const float t = (ray.origin.y - y) / -ray.direction.y;
    return ray.origin + ray.direction * t;
}

glm::vec3 Extension::RayToPointAtZ(const Ray& ray, float z) {
    const float t = (ray.origin.z - z) / -ray.direction.z;
    return ray.origin + ray.direction * t;
}

float Extension::PointInEllipse(glm::vec3 origin, glm::vec3 point, float a, float b) {
    // Angle of the line from the world origin through the ellipse's centre, along which axis a
    // lies. atan does not tell opposite directions apart, which is harmless because u and v are
    // squared.
    float theta = std::atan(origin.z / origin.x);
    if (std::isnan(theta)) { // origin on the world origin: no radial line, take the x axis
        theta = 0.0f;
    }
    const float dx = point.x - origin.x;
    const float dz = point.z - origin.z;
    const float cosTheta = std::cos(theta);
    const float sinTheta = std::sin(theta);
    const float u = dx * cosTheta + dz * sinTheta;
    const float v = dx * sinTheta - dz * cosTheta;
    const float halfA = a / 2.0f;
    const float halfB = b / 2.0f;
    // a and b are full axis lengths here. The result is below 1 inside, 1 on the outline and above
    // 1 outside: with a = 4, a point 1 along that axis gives 1 / 4.
    return u * u / (halfA * halfA) + v * v / (halfB * halfB);
}

std::vector<glm::vec3> Extension::PointInEllipse(float a, float b, int angle) {
    // With a step of 0 the loop below would never reach 360.
    if (angle < 1) {
        throw std::invalid_argument("PointInEllipse: the angle step must be at least 1 degree, got " +
                                    std::to_string(angle));
    }
    std::vector<glm::vec3> points;
    // Rounds up to the exact number of points: a step of 100 gives 459 / 100 = 4, at 0, 100, 200
    // and 300 degrees. In this overload a and b are half axes.
    points.reserve(static_cast<std::size_t>((360 + angle - 1) / angle));
    for (int c = 0; c < 360; c += angle) {
        const float radians = glm::radians(static_cast<float>(c));
        points.emplace_back(a * std::cos(radians), 0.0f, b * std::sin(radians));
    }
    return points;
}

void Extension::LerpTo(float& value, float target, float distToEqual, float lerpVal) {
    // Each step covers a share of what is left (0, 5, 7.5 towards 10 at 0.5), so without this
    // threshold the value would only creep closer.
    if (std::fabs(value - target) > distToEqual) {
        value = value + (target - value) * Clamp01(lerpVal);
    } else {
        value = target;
    }
}

void Extension::MoveTo(float& value, float target, float distToEqual, float delta) {
    const float difference = target - value;
    // The second test prevents overshooting: from 9.5 towards 10 with a delta of 1, the value
    // lands on 10.
    if (std::fabs(difference) <= distToEqual || std::fabs(difference) <= delta) {
        value = target;
        return;
    }
    value += difference > 0.0f ? delta : -delta;
}

bool Extension::LerpTo(glm::vec3& value, glm::vec3 target, float distToSnap, float lerpVal) {
    if (glm::distance(value, target) > distToSnap) {
        value = Lerp(value, target, lerpVal);
        return false;
    }
    value = target;
    return true;
}

bool Extension::LerpTo(glm::quat& value, glm::quat target, float angleToSnap, float lerpVal) {
    if (!(Angle(value, target) > angleToSnap)) {
        value = target;
        return true;
    }
    const float t = Clamp01(lerpVal);
    // q and -q are the same rotation; blending toward the nearer sign keeps to the short arc.
    const glm::quat end = glm::dot(value, target) < 0.0f ? -target : target;
    // A blend of components is generally shorter than unit length, so it is normalised below; one
    // too short for that becomes the identity.
    const glm::quat blended = value * (1.0f - t) + end * t;
    const float length = glm::length(blended);
    value = length > 0.00001f ? blended / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

bool Extension::RotateTo(glm::quat& value, glm::quat target, float angleToSnap, float slerpVal) {
    const float angle = Angle(value, target);
    if (!(angle > angleToSnap)) {
        value = target;
        return true;
    }
    if (angle == 0.0f) { // only with a negative threshold: nothing to turn through
        value = target;
    } else {
        // slerpVal is the number of degrees to turn in this step: 30 out of a remaining 90 gives t
        // = 1/3. The cap at 1 stops the turn at the target.
        const float t = slerpVal / angle < 1.0f ? slerpVal / angle : 1.0f;
        value = glm::slerp(value, target, t);
    }
    return false;
}

float Extension::Angle(glm::quat a, glm::quat b) {
    // The absolute value treats q and -q as one rotation, which keeps the angle within 0 to 180
    // degrees.
    const float dot = std::fabs(glm::dot(a, b));
    // Angles under roughly 0.16 degrees count as zero, so rounding noise does not keep the
    // rotation steps from snapping.
    if (dot > 0.999999f) {
        return 0.0f;
    }
    return glm::degrees(2.0f * std::acos(dot < 1.0f ? dot : 1.0f));
}

bool Extension::Contains(int layerMask, int layer) {
    // The mask keeps the shift in range, so layer 33 tests bit 1. Unsigned arithmetic lets layer
    // 31 use the top bit.
    const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
    return (static_cast<uint32_t>(layerMask) & bit) != 0;
}

std::string Extension::AbbreviateNumber(float number) {
    if (std::isfinite(number)) {
        const float magnitude = std::fabs(number);
        // The largest fitting key wins: 1500000 passes over B and T and gives "1M". Flooring goes
        // downwards for negatives too, so -1500 becomes "-2K". Numbers below 1000 in size and
        // non-finite ones fall through to the plain text.
        for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it) {
            const float key = static_cast<float>(it->first);
            if (key <= magnitude) {
                // Fixed notation with no fraction writes the floored value as a plain integer
                // at any size, where a cast to int would overflow past about 2e12 T.
                char buffer[64];
                const auto [end, error] = std::to_chars(
                    buffer, buffer + sizeof(buffer), std::floor(number / key), std::chars_format::fixed, 0);
                if (error == std::errc{}) {
                    return std::string(buffer, end) + it->second;
                }
                break;
            }
        }
    }
    return ShortestText(number);
}

} // namespace Murn
