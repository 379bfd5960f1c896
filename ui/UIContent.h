#pragma once
// The interface layer's content: its components, the methods controls may call, and the
// pointer-over-interface test the framework asks for.
namespace eng {
class ComponentRegistry;
}

void RegisterUIComponents(eng::ComponentRegistry& registry);
