#pragma once
// The debug overlay of the 3D view: coloured lines in world space that the renderer draws over
// the scene while the overlay is visible. Development runs fill it (the framework's shape
// calls, replayed once per frame); the game itself never does. Shapes are drawn as their edges
// in the current colour.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

struct MeshData;

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
};

class DebugLines {
public:
    static constexpr int kCircleSegments = 24;

    [[nodiscard]] static DebugLines& Get();

    // Colour of the shapes added next.
    glm::vec4 color{1.0f};
    // Whether the renderer draws the lines.
    bool visible = false;

    void Line(glm::vec3 from, glm::vec3 to);
    void Line(glm::vec3 from, glm::vec3 to, glm::vec4 lineColor);
    // The twelve edges of an axis-aligned box.
    void WireBox(glm::vec3 center, glm::vec3 size);
    // Three great circles, one across each axis.
    void WireSphere(glm::vec3 center, float radius);
    // Every triangle edge of a mesh placed by `model`.
    void WireMesh(const MeshData& mesh, const glm::mat4& model);

    void Clear() { _lines.clear(); }
    [[nodiscard]] const std::vector<DebugLine>& lines() const { return _lines; }

private:
    DebugLines() = default;
    std::vector<DebugLine> _lines;
};

} // namespace eng
