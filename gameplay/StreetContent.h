#pragma once
// Content entries of street life (walkers, cars, spawners, trailers) and of the path tools they
// ride on.
namespace eng {
class ComponentRegistry;
}

void RegisterStreetComponents(eng::ComponentRegistry& registry);
