/*
 * Breaks boxes, spheres and meshes into world-space segments and appends them to one process-wide
 * list. The shapes go through the two-argument Line, which stamps the current colour, so changing
 * it affects later segments only. The list grows until Clear is called.
 */
#include "engine/graphics/DebugLines.h"

#include "engine/physics/Collider.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace eng {

DebugLines& DebugLines::Get() {
    static DebugLines lines;
    return lines;
}

void DebugLines::Line(glm::vec3 from, glm::vec3 to) {
    Line(from, to, color);
}

void DebugLines::Line(glm::vec3 from, glm::vec3 to, glm::vec4 lineColor) {
    _lines.push_back({from, to, lineColor});
}

void DebugLines::WireBox(glm::vec3 center, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    auto corner = [&](int i) {
        return center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    for (int i = 0; i < 8; ++i) {
        // A corner number holds one bit per axis, so setting a clear bit steps to the neighbour
        // along that axis: corner 1 links to 3 and 5. Starting only from clear bits gives each
        // edge once.
        for (int bit : {1, 2, 4}) {
            if (!(i & bit)) {
                Line(corner(i), corner(i | bit));
            }
        }
    }
}

void DebugLines::WireSphere(glm::vec3 center, float radius) {
    for (int axis = 0; axis < 3; ++axis) {
        auto point = [&](int i) {
            const float a =
                glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kCircleSegments);
            glm::vec3 p(0.0f);
            // The circle lies in the two axes other than `axis`: axis 2 fills x and y.
            p[(axis + 1) % 3] = std::cos(a) * radius;
            p[(axis + 2) % 3] = std::sin(a) * radius;
            return center + p;
        };
        for (int i = 0; i < kCircleSegments; ++i) {
            Line(point(i), point(i + 1));
        }
    }
}

void DebugLines::WireMesh(const MeshData& mesh, const glm::mat4& model) {
    auto at = [&](uint32_t index) { return glm::vec3(model * glm::vec4(mesh.vertices[index], 1.0f)); };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // A bad index drops its whole triangle before at() can read past the vertices.
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) {
            continue;
        }
        Line(at(a), at(b));
        Line(at(b), at(c));
        Line(at(c), at(a));
    }
}

} // namespace eng
