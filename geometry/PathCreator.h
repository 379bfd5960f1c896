#pragma once
// The path component of a scene object: a Bezier path through anchor points given in the
// object's own space, and the vertex path sampled from it on demand. Tools that follow the path
// listen to pathUpdated, raised whenever the path is changed through this component.
#include "engine/Component.h"
#include "engine/Event.h"
#include "geometry/BezierPath.h"
#include "geometry/VertexPath.h"

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Murn::PathCreation {

class PathCreator final : public eng::Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "PathCreator"; }

    // Read from content before the first use; changes afterwards go through SetAnchors.
    std::vector<glm::vec3> anchors;
    bool closed = false;
    float controlLength = BezierPath::kDefaultControlLength;
    VertexPathSettings sampling;

    // The current vertex path (sampled at the first call after a change). Throws
    // std::invalid_argument when the anchors make no path (fewer than two, or no length).
    [[nodiscard]] const VertexPath& path();
    // Replaces the curve and tells the listeners.
    void SetAnchors(std::vector<glm::vec3> newAnchors, bool isClosed);
    // The curve was edited in place (anchors or settings): resample and tell the listeners.
    void NotifyPathModified();

    eng::Event<> pathUpdated;

private:
    std::optional<VertexPath> _path;
};

} // namespace Murn::PathCreation
