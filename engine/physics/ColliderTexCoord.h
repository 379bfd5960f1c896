#pragma once
// The texture coordinate of a point on a primitive collider (box, sphere, capsule, cylinder),
// as the matching primitive mesh shows its texture (engine/graphics/PrimitiveTexCoord.h). A
// collider that fits its object's mesh (the default sizes do) thereby reports the texel a tap
// touched.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace eng {

class Collider;

// Nullopt for a collider without a primitive shape (mesh colliders carry their own uvs).
[[nodiscard]] std::optional<glm::vec2> ColliderTextureCoord(const Collider& collider, glm::vec3 worldPoint);

} // namespace eng
