#pragma once
// What an object looks like: one low-poly primitive mesh in one flat colour, optionally with a
// texture over it. The renderer (only
// in the windowed app) draws every enabled MeshRenderer with its object's world transform; the
// game code below never touches GL.
#include <glm/vec4.hpp>
#include <string>

#include "engine/Component.h"

namespace eng {

enum class PrimitiveMesh { Box, Cylinder, Cone, Sphere, Capsule, Plane, Disc };

class MeshRenderer : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "MeshRenderer"; }

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::vec4 color{1.0f};  // linear RGBA; alpha < 1 draws blended
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn before everything else and never hidden by the hole's cut (the hole's own dark inside).
    bool holeInterior = false;
    // Part of the ground that the hole cuts away.
    bool isGround = false;
    // 0, or a texture id (UITextures) drawn over the colour with its alpha, wrapped as
    // PrimitiveTexCoord.h says (the paint's render texture).
    int mainTexture = 0;
};

}  // namespace eng
