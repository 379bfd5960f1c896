#pragma once
// Teaches the content layer the paint component (kept apart from the other gameplay
// components: its brush list and material need hand-written reading).
namespace eng {
class ComponentRegistry;
}
void RegisterPaintComponent(eng::ComponentRegistry& registry);
