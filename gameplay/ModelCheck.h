#pragma once
// Measures an eatable's model against its collider. The player judges what the hole may take
// by what they see, and the hole's physics goes by the collider, so the two must agree: every
// part of the model inside the collider's box, the model standing on the box's floor (not
// floating, not sunk), filling the box (no collider far bigger than the model), and within a
// triangle budget that keeps a crowd of props cheap to draw.
#include "engine/graphics/MeshRenderer.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace model_check {

// Triangles the renderer draws for one unit primitive.
[[nodiscard]] int PrimitiveTriangles(eng::PrimitiveMesh mesh);

// The most triangles one eatable's model may have.
inline constexpr int kTriangleBudget = 1500;

struct Fit {
    bool checked = false; // false: not a model with a collider (a marker, a group of eatables)
    int triangles = 0;
    int parts = 0;
    std::vector<std::string> faults; // each names the part or the axis, and by how much
};

// Checks the object description `object` (a template's root or a scene object, as in the
// content files) whose components hold an Eatable and a solid collider. Children with an
// Eatable of their own are models of their own and are left out (check them on their own).
[[nodiscard]] Fit CheckEatableModel(const nlohmann::json& object);

// Every eatable model among `templates` (name -> root description, in the files' order):
// one error per fault, "templates/NAME.json: object 'NAME': ...", and one checked line.
void CheckTemplates(const std::vector<std::pair<std::string, const nlohmann::json*>>& templates,
                    std::vector<std::string>& errors, std::vector<std::string>& checked);

} // namespace model_check
