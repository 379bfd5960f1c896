#pragma once
// Hands a run-time mesh to the object's MeshRenderer: while a MeshFilter with a mesh sits
// beside it, the renderer draws that mesh (in the renderer's flat colour, with the same
// ground and shadow flags) instead of its primitive.
#include "engine/Component.h"
#include "engine/graphics/Mesh.h"

#include <memory>

namespace eng {

class MeshFilter final : public Component {
public:
    MeshFilter() { ++LiveCount(); }
    ~MeshFilter() override { --LiveCount(); }
    [[nodiscard]] const char* TypeName() const override { return "MeshFilter"; }

    std::shared_ptr<Mesh> mesh;

    // Filters alive in the process: the renderer skips looking for them when there are none.
    static int& LiveCount() {
        static int count = 0;
        return count;
    }
};

} // namespace eng
