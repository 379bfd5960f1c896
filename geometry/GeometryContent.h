#pragma once
// Content entries of the level geometry: the path component, the tools that follow a path, the
// mesh filter of run-time meshes, and mesh files as assets ("Mesh").
namespace eng {
class ComponentRegistry;
class ContentLibrary;
} // namespace eng

void RegisterGeometryComponents(eng::ComponentRegistry& registry);
void RegisterGeometryAssets(eng::ContentLibrary& library);
