#pragma once
// The framework's grab bag of small value helpers: vector and colour tweaks, a little
// geometry (ray to plane, Bezier, ellipses), per-frame smoothing toward a target, number
// abbreviation for money-like texts, integer parsing and a random pick. Everything here works
// on plain values only; the helpers that need scene objects live beside the engine types.
#include "engine/Random.h"
#include "framework/MurnTransform.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Camera;
class Transform;
class GameObject;
class MeshRenderer;
struct RaycastHit;
} // namespace eng

namespace Murn {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
};

class Extension {
public:
    Extension() = delete;

    // Suffixes for AbbreviateNumber, smallest key first.
    static const std::map<int64_t, std::string> abbrevations;

    // --- Conversions ---

    // Decimal integer with optional surrounding white space and sign. Throws
    // std::invalid_argument for other text, std::out_of_range outside 32 bits.
    static int ToInt(std::string_view input);
    static glm::vec2 ToVector2(glm::vec3 input) { return {input.x, input.y}; }
    static glm::vec3 ToVector3(glm::vec2 input) { return {input.x, input.y, 0.0f}; }
    static glm::vec3 ToVector3(glm::vec2 input, int z) { return {input.x, input.y, static_cast<float>(z)}; }
    static glm::vec3 ChangeX(glm::vec3 input, float x) { return {x, input.y, input.z}; }
    static glm::vec3 ChangeY(glm::vec3 input, float y) { return {input.x, y, input.z}; }
    static glm::vec3 ChangeZ(glm::vec3 input, float z) { return {input.x, input.y, z}; }
    // Colour (r, g, b, a) with a new alpha.
    static glm::vec4 ChangeA(glm::vec4 input, float a) { return {input.r, input.g, input.b, a}; }
    // Per component: below min gives min, else above max gives max (min wins if min > max).
    static glm::vec3 Clamp(glm::vec3 value, glm::vec3 min, glm::vec3 max);
    static glm::vec3 Clamp(glm::vec3 value, float min, float max);
    // Euler angles in degrees with every component above 180 brought down by 360, once;
    // written back into rotate and returned.
    static glm::vec3 NegativeAngle(glm::vec3& rotate);
    // Maps value from [from1, to1] onto [from2, to2], unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // --- Geometry ---

    // center + distance rotated by Euler angles in degrees: z first, then x, then y.
    static glm::vec3 RotateDistanceCenter(glm::vec3 center, glm::vec3 distance, glm::vec3 angles);
    // Quadratic Bezier through p0 and p1 with control m0; the time is clamped to [0, 1].
    static glm::vec3 GetPointOnBezier(glm::vec3 p0, glm::vec3 m0, glm::vec3 p1, float normalizedTime);
    // Point of the ray's line on the plane x = const (y, z likewise). No guard: a ray parallel
    // to the plane gives infinite or NaN components, a plane behind the origin a point behind.
    static glm::vec3 RayToPointAtX(const Ray& ray, float x);
    static glm::vec3 RayToPointAtY(const Ray& ray, float y);
    static glm::vec3 RayToPointAtZ(const Ray& ray, float z);
    // Ellipse test in the x-z plane; at most 1 when point lies inside the ellipse centred on
    // origin with full axis a along the line from the world origin through origin, b across.
    static float PointInEllipse(glm::vec3 origin, glm::vec3 point, float a, float b);
    // Points (a cos c, 0, b sin c) for c = 0, angle, 2 angle, ... degrees below 360; a and b are
    // radii. Throws std::invalid_argument for an angle below 1, which would never reach 360.
    static std::vector<glm::vec3> PointInEllipse(float a, float b, int angle);

    // --- Smoothing toward a target, called once per frame. A distance or angle equal to the
    // threshold already snaps to the target. ---

    static void LerpTo(float& value, float target, float distToEqual, float lerpVal);
    static void MoveTo(float& value, float target, float distToEqual, float delta);
    // True on the call that snaps value onto target.
    static bool LerpTo(glm::vec3& value, glm::vec3 target, float distToSnap, float lerpVal);
    // Normalised linear interpolation along the shorter arc; true on the call that snaps.
    static bool LerpTo(glm::quat& value, glm::quat target, float angleToSnap, float lerpVal);
    // Turns value toward target by at most slerpVal degrees; true on the call that snaps.
    static bool RotateTo(glm::quat& value, glm::quat target, float angleToSnap, float slerpVal);

    // --- Odd jobs ---

    // True if the mask has the bit of layer (modulo 32).
    static bool Contains(int layerMask, int layer);
    // "1K", "2M", "-2K", "5000T": whole thousands, millions, ... floored toward negative
    // infinity; numbers below a thousand in magnitude in the shortest round-trip form.
    static std::string AbbreviateNumber(float number);

    template <class T> static T RandomElement(const std::vector<T>& list) {
        assert(!list.empty() && "RandomElement needs a non-empty list");
        const int index = eng::Random::Range(0, static_cast<int>(list.size()));
        return list[static_cast<std::size_t>(index)];
    }

private:
    // Angle between two rotations in degrees; 0 when they nearly coincide.
    static float Angle(glm::quat a, glm::quat b);

public:
    // ---- members bound to the engine (Transform, scene objects, the UI layer)

    // World position, world rotation, local scale.
    static MurnTransform ToMurnTransform(const eng::Transform& transform);
    static MurnTransform ToLocalMurnTransform(const eng::Transform& transform);
    // Sets world position, world rotation, local scale (in that order).
    static void ToTransform(const MurnTransform& snapshot, eng::Transform& transform);
    static void ToLocalTransform(const MurnTransform& snapshot, eng::Transform& transform);

    // After `delay` seconds of game time, sets the object's active state, then calls complete.
    static void SetActive(eng::GameObject* go, bool isActive, float delay, std::function<void()> complete);

    // Whether the pointer is over an interface element. The window layer installs the test
    // (a UI hit test at the pointer); without one, nothing is ever under the pointer.
    static inline std::function<bool()> PointerOverUIHook;
    static bool IsPointerOverUIElement() { return PointerOverUIHook ? PointerOverUIHook() : false; }
    // The physics ray from `camera` through the pointer's position, of unlimited length, against
    // the layers of `layerMask` (triggers included). A hit record of all zeros when it hits
    // nothing.
    static eng::RaycastHit GetHitFromMouse(const eng::Camera& camera, uint32_t layerMask);
    // Whether the renderer's world-space bounding box lies inside or crosses the six planes of
    // the camera's view volume (the 540x960 picture's aspect).
    static bool IsVisibleFrom(const eng::MeshRenderer& renderer, const eng::Camera& camera);
    // Ground test beside an object: from its world position + direction, a ray straight down of
    // length 10 against the default layers (all but "Ignore Raycast") must hit an object on the
    // layer "Ball" or tagged "Plane". With `navMesh` the test asks for a navigation-mesh edge
    // near the point instead; this engine bakes no navigation mesh, so none is ever found.
    static bool InArea(const eng::GameObject& obj, glm::vec3 direction, bool navMesh);
    // Debug lines go to the debug overlay when one is installed; otherwise they vanish.
    static inline std::function<void(glm::vec3 from, glm::vec3 to, glm::vec4 color)> DebugLineHook;
    static void DrawLineTo(const eng::Transform& transform, glm::vec3 dir, glm::vec4 color = glm::vec4(1.0f));
};

} // namespace Murn
