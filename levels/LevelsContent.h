#pragma once
// Teaches the content layer the level components.
namespace eng {
class ComponentRegistry;
}
void RegisterLevelComponents(eng::ComponentRegistry& registry);
