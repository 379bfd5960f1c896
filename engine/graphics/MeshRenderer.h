#pragma once
// What an object looks like: one low-poly primitive mesh in one flat colour, optionally with a
// texture over it. The renderer (only
// in the windowed app) draws every enabled MeshRenderer with its object's world transform; the
// game code below never touches GL.
#include "engine/Component.h"
#include "engine/EnabledSet.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

namespace eng {

class MeshFilter;
class Rigidbody;

enum class PrimitiveMesh { Box, Cylinder, Cone, Sphere, Capsule, Plane, Disc };

// The unit primitive's own box (flat for the plane and the disc).
[[nodiscard]] Bounds PrimitiveMeshBounds(PrimitiveMesh mesh);

class MeshRenderer : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "MeshRenderer"; }

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::vec4 color{1.0f}; // linear RGBA; alpha < 1 draws blended
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn before everything else and never hidden by the hole's cut (the hole's own dark inside).
    bool holeInterior = false;
    // Part of the ground that the hole cuts away.
    bool isGround = false;
    // 0, or a texture id (UITextures) drawn over the colour with its alpha, wrapped as
    // PrimitiveTexCoord.h says (the paint's render texture).
    int mainTexture = 0;

    // Every enabled renderer on an active object, in the order they were enabled: what the
    // renderer walks each frame instead of searching all objects.
    static EnabledSet<MeshRenderer>& Enabled() { return EnabledSet<MeshRenderer>::OfType(); }

    // The body that moves this renderer (on its object or an ancestor) and the MeshFilter
    // beside it, or null; looked up again only after the object's components or parents change.
    [[nodiscard]] Rigidbody* Body() const;
    [[nodiscard]] MeshFilter* Filter() const;
    // The box of what this renderer draws, in its object's own space.
    [[nodiscard]] Bounds LocalBounds() const;

protected:
    void OnEnabledStateChanged(bool enabled) final;

private:
    void Refresh() const;
    mutable uint64_t _lookedUpAt = UINT64_MAX;
    mutable Rigidbody* _body = nullptr;
    mutable MeshFilter* _filter = nullptr;
};

} // namespace eng
