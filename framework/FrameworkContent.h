#pragma once
// Teaches the content layer the framework's scene components.
namespace eng {
class ComponentRegistry;
}
void RegisterFrameworkComponents(eng::ComponentRegistry& registry);
