/*
 * Gathers the path creators of the container's own scene into a list and hangs them under the
 * container. The index lookup searches that list as the last gathering left it.
 */
#include "gameplay/PathListContainer.h"

#include "engine/Engine.h"

void PathListContainer::FindPaths() {
    pathList.clear();
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        return;
    }
    for (Murn::PathCreation::PathCreator* path :
         engine->FindObjectsOfType<Murn::PathCreation::PathCreator>()) {
        if (path->gameObject()->scene() != gameObject()->scene()) {
            continue;
        }
        pathList.emplace_back(path);
        // A path on the container's own object (or above it) stays where it is.
        if (!transform().IsChildOf(&path->transform())) {
            path->transform().SetParent(&transform(), true);
        }
    }
}

int PathListContainer::FindPathIndex(const Murn::PathCreation::PathCreator* path) const {
    for (std::size_t i = 0; i < pathList.size(); ++i) {
        // A null argument matches nothing, so it cannot be mistaken for an entry whose path is
        // gone.
        if (path && pathList[i].Get() == path) {
            return static_cast<int>(i);
        }
    }
    return kNotFound;
}
