#pragma once
// Scene queries and world settings for game code, against the current physics world
// (PhysicsWorld::Current()). Queries see colliders as of the last physics step, plus colliders
// added or reshaped since; a transform moved since the last step is seen after the next step or
// after SyncTransforms(). Without a world every query finds nothing.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // Of a triangle mesh hit: the triangle, the barycentric weights of its three corners and
    // the interpolated texture coordinate (zero when the mesh has no uvs); -1 otherwise. A hit
    // on a primitive collider reports the texture coordinate of its primitive mesh
    // (ColliderTexCoord.h) from Raycast.
    int triangleIndex = -1;
    glm::vec3 barycentricCoordinate{0.0f};
    glm::vec2 textureCoord{0.0f};

    [[nodiscard]] Rigidbody* rigidbody() const;
    [[nodiscard]] Transform* transform() const;
};

// A ray for the queries that take several: from origin along direction, up to maxDistance.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float maxDistance = std::numeric_limits<float>::infinity();
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Rays are cut at this length (an infinite ray has no end point to test against).
    static constexpr float kMaxRayLength = 100000.0f;

    // Nearest hit along the ray within maxDistance on the layers of layerMask. A ray starting
    // inside a convex shape does not hit that shape.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit, nearest first (one per collider).
    [[nodiscard]] static std::vector<RaycastHit>
    RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // The colliders RaycastAll would hit along any of the rays, each once, in creation order, into
    // `hits` (cleared first). Rays that run close together (a camera looking at a spot) share one
    // walk of the broadphase instead of one walk each.
    static void RaycastColliders(std::span<const Ray> rays, std::vector<Collider*>& hits,
                                 uint32_t layerMask = kAllLayers,
                                 QueryTriggers triggers = QueryTriggers::Collide);
    // Whether RaycastColliders would report any collider: the walk ends at the first one hit.
    [[nodiscard]] static bool RaycastAny(std::span<const Ray> rays, uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching the sphere or box, in creation order.
    [[nodiscard]] static std::vector<Collider*>
    OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
    // `except`: colliders on that transform, below it or above it are left out before they are
    // tested at all (an object looking around itself, as a car at what is ahead of it).
    [[nodiscard]] static std::vector<Collider*>
    OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
               const glm::quat& orientation = glm::quat(1, 0, 0, 0), uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide, const Transform* except = nullptr);
    // Whether OverlapSphere / OverlapBox would find anything, without building the list: stops at
    // the first collider that counts and allocates nothing.
    [[nodiscard]] static bool CheckSphere(const glm::vec3& center, float radius,
                                          uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide);
    [[nodiscard]] static bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                       const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                       uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide,
                                       const Transform* except = nullptr);

    // The collision matrix of the current world's layers (takes effect at the next step).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Layer names of the current world; -1 / "" when unknown.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    [[nodiscard]] static std::string LayerToName(int layer);
    // Throws std::invalid_argument for an unknown name.
    [[nodiscard]] static uint32_t GetMask(std::initializer_list<std::string_view> names);

    [[nodiscard]] static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& value);
    // Moves every body and collider to its transform now instead of at the next step.
    static void SyncTransforms();
    // For a caller that answers a query from what it remembers instead of asking: the world is
    // brought up to date at that point just as the query would have, so the rest of the frame
    // runs the same either way.
    static void FlushForQuery();
};

} // namespace eng
