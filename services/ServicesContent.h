#pragma once
// Teaches the content layer the service components.
namespace eng {
class ComponentRegistry;
}
void RegisterServiceComponents(eng::ComponentRegistry& registry);
namespace eng {
class ContentLibrary;
}
// The ServiceSettings asset type.
void RegisterServiceAssets(eng::ContentLibrary& library);
