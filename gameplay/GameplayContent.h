#pragma once
// Teaches the content layer the gameplay components.
namespace eng {
class ComponentRegistry;
}
void RegisterGameplayComponents(eng::ComponentRegistry& registry);
