#pragma once
// How a texture wraps the primitive meshes, shared by the ray casts that report where a tap
// touched a texture and by the renderer's textured meshes (render/shaders/painted.frag.glsl
// mirrors it). Points are in the unit mesh's own space (see render/PrimitiveGeometry.h for the
// unit sizes):
//   Plane, Disc      u = x + 0.5, v = z + 0.5 (the whole texture over the top)
//   Box              each face shows the whole texture: faces across x take (z, y), faces
//                    across y take (x, z), faces across z take (x, y), each + 0.5
//   Sphere           u = longitude about y (from +x towards +z), v = latitude, both 0..1
//   Cylinder,Capsule u = longitude about y, v = (y + 1) / 2 over the height of 2
//   Cone             u = longitude about y, v = y + 0.5
#include "engine/graphics/MeshRenderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

// Texture coordinate (each component 0..1) of a point on the surface of the unit mesh.
[[nodiscard]] glm::vec2 PrimitiveTextureCoord(PrimitiveMesh mesh, glm::vec3 unitPoint);

} // namespace eng
