#pragma once
// Teaches the content layer the physics components: Rigidbody and the colliders.
namespace eng {
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);
} // namespace eng
