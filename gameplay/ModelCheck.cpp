/*
 * Measures JSON object descriptions by boxes alone, without building the objects in the engine.
 * CheckTemplates passes each template's root, and eatable children found from there, to
 * CheckEatableModel. That takes the solid collider's box from ColliderBox, while CollectParts
 * walks the child tree and turns each drawn primitive into a box in the same space. The boxes are
 * then compared axis by axis, and disagreements come back as text. The small readers at the top
 * supply fallbacks for absent or wrongly typed members.
 */
#include "gameplay/ModelCheck.h"

#include "engine/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <optional>

namespace model_check {

namespace {

// Starts inverted, with lo above hi, so the first point added becomes both corners. A box that
// holds no point must not be added to another: its inverted corners would stretch the result to
// 1e30 both ways.
struct Box3 {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    void Add(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void Add(const Box3& b) {
        Add(b.lo);
        Add(b.hi);
    }
    [[nodiscard]] bool Empty() const { return lo.x > hi.x; }
};

// Anything but an array of exactly three gives the whole fallback, while a single element that is
// not a number keeps only its own fallback: [1, "a", 3] over zeros reads as (1, 0, 3).
glm::vec3 Vec3(const nlohmann::json& object, const char* key, glm::vec3 fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 3) {
        return fallback;
    }
    glm::vec3 v = fallback;
    for (int i = 0; i < 3; ++i) {
        if ((*it)[static_cast<std::size_t>(i)].is_number()) {
            v[i] = (*it)[static_cast<std::size_t>(i)].get<float>();
        }
    }
    return v;
}

// The template walked here may be one its own check has just refused: a member of the wrong
// type reads as its fallback (the template's own error names it), never as a thrown type error.
std::string Text(const nlohmann::json& object, const char* key, const char* fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

bool Flag(const nlohmann::json& object, const char* key, bool fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

float Number(const nlohmann::json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// Gives the first component of the type in list order. The pointer leads into the caller's JSON,
// so it holds only as long as that document is left unchanged.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    const auto comps = object.find("components");
    if (comps == object.end() || !comps->is_array()) {
        return nullptr;
    }
    for (const auto& c : *comps) {
        if (c.is_object() && Text(c, "type", "") == type) {
            return &c;
        }
    }
    return nullptr;
}

// The box a solid collider fills in its object's space; nullopt for none or a trigger.
std::optional<Box3> ColliderBox(const nlohmann::json& object) {
    // The order decides when an object has several solid colliders: a box wins over a sphere, and
    // the others are not merged into it.
    for (const char* type : {"BoxCollider", "CylinderCollider", "CapsuleCollider", "SphereCollider"}) {
        const nlohmann::json* c = FindComponent(object, type);
        if (!c || Flag(*c, "isTrigger", false)) {
            continue;
        }
        const glm::vec3 centre = Vec3(*c, "center", glm::vec3(0.0f));
        glm::vec3 half(0.5f);
        if (std::string(type) == "BoxCollider") {
            half = Vec3(*c, "size", glm::vec3(1.0f)) * 0.5f;
        } else if (std::string(type) == "SphereCollider") {
            half = glm::vec3(Number(*c, "radius", 0.5f));
        } else {
            // With radius 0.5 and height 0.6, a capsule counts as 1.0 long, so 0.5 to each side
            // along its axis; a cylinder keeps its 0.6, so 0.3 to each side.
            const float r = Number(*c, "radius", 0.5f);
            // A capsule is never shorter than its two end caps; a cylinder may be a flat disc.
            const float h = std::string(type) == "CapsuleCollider"
                                ? std::max(Number(*c, "height", 2.0f), 2 * r)
                                : Number(*c, "height", 2.0f);
            const std::string dir = Text(*c, "direction", "Y");
            // Any direction other than X or Z counts as Y.
            const int axis = dir == "X" ? 0 : dir == "Z" ? 2 : 1;
            half = glm::vec3(r);
            half[axis] = h * 0.5f;
        }
        return Box3{centre - half, centre + half};
    }
    return std::nullopt;
}

// The unit mesh's box, as the renderer builds it.
Box3 UnitBox(eng::PrimitiveMesh mesh) {
    // Cylinders and capsules are two units tall, so a y scale of 0.5 makes them one unit high.
    // Planes and discs have no height at all, and the cone and sphere share the cube's box.
    switch (mesh) {
    case eng::PrimitiveMesh::Cylinder:
    case eng::PrimitiveMesh::Capsule:
        return Box3{{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
    case eng::PrimitiveMesh::Plane:
    case eng::PrimitiveMesh::Disc:
        return Box3{{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}};
    default:
        return Box3{glm::vec3(-0.5f), glm::vec3(0.5f)};
    }
}

// A renderer without a mesh name draws a box, but a name outside the table gives nullopt, and
// CollectParts then counts neither a part nor triangles for it.
std::optional<eng::PrimitiveMesh> MeshOf(const nlohmann::json& renderer) {
    static constexpr std::array<std::pair<const char*, eng::PrimitiveMesh>, 7> kNames{
        {{"Box", eng::PrimitiveMesh::Box},
         {"Cylinder", eng::PrimitiveMesh::Cylinder},
         {"Cone", eng::PrimitiveMesh::Cone},
         {"Sphere", eng::PrimitiveMesh::Sphere},
         {"Capsule", eng::PrimitiveMesh::Capsule},
         {"Plane", eng::PrimitiveMesh::Plane},
         {"Disc", eng::PrimitiveMesh::Disc}}};
    const std::string name = Text(renderer, "mesh", "Box");
    for (const auto& [n, mesh] : kNames) {
        if (name == n) {
            return mesh;
        }
    }
    return std::nullopt;
}

glm::mat4 LocalMatrix(const nlohmann::json& object) {
    const glm::vec3 position = Vec3(object, "position", glm::vec3(0.0f));
    const glm::vec3 rotation = Vec3(object, "rotation", glm::vec3(0.0f));
    const glm::vec3 scale = Vec3(object, "scale", glm::vec3(1.0f));
    // Applied from right to left: scale, rotation, then position, so an object's own scale does
    // not stretch its offset from the parent.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(eng::EulerToQuat(rotation)) *
           glm::scale(glm::mat4(1.0f), scale);
}

struct Part {
    std::string path;
    Box3 box;
};

// Depth-first walk that appends to parts and adds to triangles, so the caller must start both
// empty. The path is empty at the root and grows by child names, such as "Body" and then
// "Body/Wheel", to let a fault name its part.
void CollectParts(const nlohmann::json& object, const glm::mat4& parentToModel, const std::string& path,
                  std::vector<Part>& parts, int& triangles, bool isRoot) {
    if (!isRoot && FindComponent(object, "Eatable")) {
        return; // a model of its own (a trailer behind its truck)
    }
    // The root's own position, rotation and scale are left out because its collider's box is in
    // that same local space. Applying them here would move the parts but not the collider.
    const glm::mat4 toModel = isRoot ? glm::mat4(1.0f) : parentToModel * LocalMatrix(object);
    const nlohmann::json* renderer = FindComponent(object, "MeshRenderer");
    // Only a renderer without a MeshFilter is measured, since box and triangle count both come
    // from its named primitive. The children are walked either way.
    if (renderer && !FindComponent(object, "MeshFilter")) {
        if (const auto mesh = MeshOf(*renderer)) {
            const Box3 unit = UnitBox(*mesh);
            Box3 box;
            // The three bits of i pick low or high on x, y and z: 5 takes high x, low y, high z.
            // All eight corners are needed because a rotation can make any of them the outermost.
            // A unit cube turned 45 degrees about y thus reaches about 0.71 along x instead of
            // 0.5.
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner((i & 1) ? unit.hi.x : unit.lo.x, (i & 2) ? unit.hi.y : unit.lo.y,
                                       (i & 4) ? unit.hi.z : unit.lo.z);
                box.Add(glm::vec3(toModel * glm::vec4(corner, 1.0f)));
            }
            parts.push_back({path.empty() ? std::string("(root)") : path, box});
            triangles += PrimitiveTriangles(*mesh);
        }
    }
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) {
        return;
    }
    for (const auto& child : *children) {
        if (child.is_object()) {
            const std::string name = Text(child, "name", "?");
            CollectParts(child, toModel, path.empty() ? name : path + "/" + name, parts, triangles, false);
        }
    }
}

std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

} // namespace

// For the sphere, the six middle stacks have two triangles per segment and the two at the poles
// have one: 16 * (6 * 2 + 2) = 224.
int PrimitiveTriangles(eng::PrimitiveMesh mesh) {
    // Mirrors the renderer's unit meshes (16 segments round, 8 stacks for a sphere, 4 for each
    // end of a capsule, 24 for a disc); a test holds the two together.
    switch (mesh) {
    case eng::PrimitiveMesh::Box:
        return 12;
    case eng::PrimitiveMesh::Cylinder:
        return 64;
    case eng::PrimitiveMesh::Cone:
        return 32;
    case eng::PrimitiveMesh::Sphere:
        return 224;
    case eng::PrimitiveMesh::Capsule:
        return 256;
    case eng::PrimitiveMesh::Plane:
        return 2;
    case eng::PrimitiveMesh::Disc:
        return 24;
    }
    return 0;
}

// Without an Eatable or a solid collider the result stays unchecked and has no faults, so a caller
// must read checked to tell "not a model" from "fits".
Fit CheckEatableModel(const nlohmann::json& object) {
    Fit fit;
    const std::optional<Box3> collider = ColliderBox(object);
    if (!FindComponent(object, "Eatable") || !collider) {
        return fit;
    }
    std::vector<Part> parts;
    CollectParts(object, glm::mat4(1.0f), "", parts, fit.triangles, true);
    fit.checked = true;
    fit.parts = static_cast<int>(parts.size());
    // Returns before the comparisons, because the joined box of no parts would still be inverted
    // and give sizes near 1e30.
    if (parts.empty()) {
        fit.faults.emplace_back("has a collider but no part to draw");
        return fit;
    }
    // A collider of 2 x 1 x 1 gets a tolerance of 0.12 on every axis, taken from its longest side.
    // At a longest side of 0.5 or less the minimum of 0.03 applies.
    const glm::vec3 size = collider->hi - collider->lo;
    // Faceted round meshes and thin trims may stand a little proud of the collider.
    const float tolerance = std::max(0.03f, 0.06f * std::max({size.x, size.y, size.z}));
    static constexpr const char* kAxis[] = {"x", "y", "z"};
    Box3 all;
    for (const Part& part : parts) {
        all.Add(part.box);
        for (int a = 0; a < 3; ++a) {
            // Positive means the part sticks out: a part reaching down to -0.7 in a collider that
            // ends at -0.5 gives 0.2 below. Parts well inside give negative values and pass.
            const float below = collider->lo[a] - part.box.lo[a], above = part.box.hi[a] - collider->hi[a];
            if (below > tolerance) {
                fit.faults.push_back("part '" + part.path + "' reaches " + Metres(below) +
                                     " beyond the collider's box along -" + kAxis[a]);
            }
            if (above > tolerance) {
                fit.faults.push_back("part '" + part.path + "' reaches " + Metres(above) +
                                     " beyond the collider's box along +" + kAxis[a]);
            }
        }
    }
    // Judged on the joined box, so one part near the floor is enough and the others may sit
    // higher.
    if (all.lo.y - collider->lo.y > tolerance) {
        fit.faults.push_back("the model floats " + Metres(all.lo.y - collider->lo.y) +
                             " above its collider's floor");
    }
    for (int a = 0; a < 3; ++a) {
        const float modelSize = all.hi[a] - all.lo[a];
        // For a collider one unit long on each side the tolerance is 0.06, so the model must span
        // at least 0.64. On a very thin axis the limit drops below zero and cannot fail.
        if (modelSize < 0.7f * size[a] - tolerance) {
            fit.faults.push_back(std::string("the collider is ") + Metres(size[a]) + " along " + kAxis[a] +
                                 ", the model only " + Metres(modelSize) +
                                 ": size the collider to the model");
        }
    }
    if (fit.triangles > kTriangleBudget) {
        fit.faults.push_back("the model has " + std::to_string(fit.triangles) +
                             " triangles, over the budget of " + std::to_string(kTriangleBudget));
    }
    return fit;
}

void CheckTemplates(const std::vector<std::pair<std::string, const nlohmann::json*>>& templates,
                    std::vector<std::string>& errors, std::vector<std::string>& checked) {
    int models = 0;
    for (const auto& [name, root] : templates) {
        // A template's eatables: its root, or the eatables below a root that has none (a
        // trailer on its truck is checked with its own collider).
        std::vector<std::pair<std::string, const nlohmann::json*>> objects{{name, root}};
        // Goes by index because the list grows while it is walked: eatable children are appended
        // below and get their own turn, as do their own eatable children.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Copied rather than bound by reference, since appending can move the list's storage
            // while the name and pointer are still in use.
            const auto [objectName, object] = objects[i];
            const Fit fit = CheckEatableModel(*object);
            models += fit.checked ? 1 : 0;
            for (const std::string& fault : fit.faults) {
                errors.push_back("templates/" + name + ".json: object '" + objectName + "': model: " + fault);
            }
            const auto children = object->find("children");
            if (children != object->end() && children->is_array()) {
                for (const auto& child : *children) {
                    if (child.is_object() && FindComponent(child, "Eatable")) {
                        objects.emplace_back(objectName + "/" + Text(child, "name", "?"), &child);
                    }
                }
            }
        }
    }
    checked.push_back("templates: " + std::to_string(models) +
                      " eatable models sit in their colliders, within " + std::to_string(kTriangleBudget) +
                      " triangles each");
}

} // namespace model_check
