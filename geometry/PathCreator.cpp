/*
 * Caches the sampled path until a change drops it. The reset precedes the event, so a listener
 * calling path() gets the new curve; older references are invalid by then.
 */
#include "geometry/PathCreator.h"

namespace Murn::PathCreation {

const VertexPath& PathCreator::path() {
    if (!_path) {
        _path.emplace(BezierPath::FromAnchors(anchors, closed, controlLength), sampling);
    }
    return *_path;
}

void PathCreator::SetAnchors(std::vector<glm::vec3> newAnchors, bool isClosed) {
    anchors = std::move(newAnchors);
    closed = isClosed;
    NotifyPathModified();
}

void PathCreator::NotifyPathModified() {
    _path.reset();
    pathUpdated.Invoke();
}

} // namespace Murn::PathCreation
