/*
 * Turns shape requests into callbacks that draw later. The shape methods capture their arguments
 * by value and pass a lambda to DrawGizmos, which does nothing while overlay is off and otherwise
 * stores it on MurnMonoHelper. ReplayOverlay then empties the shared DebugLines and has the helper
 * run the stored lambdas, so with gizmosClear set a shape must be requested again for every
 * replay. NameOfLine stands apart: it reads source text and keeps its results in a static map.
 */
#include "framework/MurnDebug.h"

#include "engine/graphics/DebugLines.h"
#include "framework/Extension.h"
#include "framework/MurnMonoHelper.h"

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Murn {

namespace {

eng::DebugLines& Lines() {
    return eng::DebugLines::Get();
}

glm::mat4 ModelOf(const MurnTransform& t) {
    return glm::translate(glm::mat4(1.0f), t.position) * glm::mat4_cast(t.rotate) *
           glm::scale(glm::mat4(1.0f), t.scale);
}

} // namespace

std::string MurnDebug::NameOfLine(const std::string& file, int line) {
    const std::string key = file + std::to_string(line);
    if (const auto cached = nameOfAlreadyAcessed.find(key); cached != nameOfAlreadyAcessed.end()) {
        return cached->second;
    }
    std::ifstream in(file);
    std::string text;
    for (int i = 0; i < line && std::getline(in, text); ++i) {
    }
    // The stream is in a failed state when the file did not open or has fewer than line lines. A
    // line below 1 never enters the loop, so it needs its own test.
    if (!in || line < 1) {
        return {};
    }
    // The text between the first opening parenthesis and the parenthesis after it.
    const std::size_t open = text.find('(');
    if (open == std::string::npos) {
        return {};
    }
    // Stops at either kind of parenthesis: for NameOf(speed) at the start of a line, open is 6,
    // close is 12 and the 5 characters from 7 on are kept.
    const std::size_t close = text.find_first_of("()", open + 1);
    const std::string name =
        text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    nameOfAlreadyAcessed.emplace(key, name);
    return name;
}

void MurnDebug::DrawGizmos(std::function<void()> action, glm::vec4 color) {
    if (!overlay) {
        return;
    }
    // Instance() yields null once the helper has shut down; the shape is then dropped.
    if (MurnMonoHelper* helper = MurnMonoHelper::Instance()) {
        helper->GizmosAdd({std::move(action), color});
    }
}

void MurnDebug::DrawCube(glm::vec3 center, glm::vec3 size, glm::vec4 color) {
    // The overlay draws lines only: a solid shape shows as its edges.
    DrawGizmos([center, size] { Lines().WireBox(center, size); }, color);
}

void MurnDebug::DrawWireCube(glm::vec3 center, glm::vec3 size, glm::vec4 color) {
    DrawGizmos([center, size] { Lines().WireBox(center, size); }, color);
}

void MurnDebug::DrawSphere(glm::vec3 center, float radius, glm::vec4 color) {
    DrawGizmos([center, radius] { Lines().WireSphere(center, radius); }, color);
}

void MurnDebug::DrawWireSphere(glm::vec3 center, float radius, glm::vec4 color) {
    DrawGizmos([center, radius] { Lines().WireSphere(center, radius); }, color);
}

void MurnDebug::DrawMesh(std::shared_ptr<const eng::MeshData> mesh, const MurnTransform& murnTransform,
                         glm::vec4 color) {
    DrawWireMesh(std::move(mesh), murnTransform, color);
}

void MurnDebug::DrawWireMesh(std::shared_ptr<const eng::MeshData> mesh, const MurnTransform& murnTransform,
                             glm::vec4 color) {
    // The lambda shares ownership of the mesh until it is discarded. The matrix is worked out now,
    // so later changes to murnTransform do not move the shape.
    DrawGizmos(
        [mesh = std::move(mesh), model = ModelOf(murnTransform)] {
            if (mesh) {
                Lines().WireMesh(*mesh, model);
            }
        },
        color);
}

void MurnDebug::DrawLine(glm::vec3 from, glm::vec3 to, glm::vec4 color) {
    DrawGizmos([from, to] { Lines().Line(from, to); }, color);
}

void MurnDebug::Cross(glm::vec3 center, float size, glm::vec4 color) {
    const float h = size / 2.0f;
    DrawGizmos(
        [center, h] {
            Lines().Line(center - glm::vec3(h, 0.0f, h), center + glm::vec3(h, 0.0f, h));
            Lines().Line(center - glm::vec3(-h, h / 2.0f, h), center + glm::vec3(-h, h / 2.0f, h));
        },
        color);
}

void MurnDebug::DrawBezier(glm::vec3 p0, glm::vec3 m0, glm::vec3 p1, int resolution, glm::vec4 color) {
    DrawGizmos(
        [p0, m0, p1, resolution] {
            const float n = static_cast<float>(resolution);
            for (int i = 0; i < resolution; ++i) {
                Lines().Line(Extension::GetPointOnBezier(p0, m0, p1, static_cast<float>(i) / n),
                             Extension::GetPointOnBezier(p0, m0, p1, static_cast<float>(i + 1) / n));
            }
        },
        color);
}

void MurnDebug::ReplayOverlay() {
    eng::DebugLines& lines = Lines();
    lines.Clear();
    // Starting colour for callbacks with a zero colour, which skip the setter; after a coloured
    // callback they inherit its colour instead.
    lines.color = glm::vec4(1.0f);
    if (MurnMonoHelper* helper = MurnMonoHelper::Instance()) {
        helper->ReplayGizmos([&lines](const glm::vec4& c) { lines.color = c; });
    }
}

} // namespace Murn
