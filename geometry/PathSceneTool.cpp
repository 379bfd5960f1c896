/*
 * Ties a tool to its path. Enabling runs TryUpdate, which looks for a path, subscribes to it and
 * rebuilds at once; later change notifications arrive at OnPathModified. Both look at autoUpdate,
 * so switching it off silences a subscribed tool without unsubscribing it. ManuelUpdate skips that
 * test and needs only a path.
 */
#include "geometry/PathSceneTool.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <stdexcept>

namespace Murn::PathCreation {

const VertexPath& PathSceneTool::path() const {
    PathCreator* creator = pathCreator.Get();
    if (!creator) {
        throw std::logic_error("path tool on \"" + gameObject()->name + "\" has no path");
    }
    return creator->path();
}

void PathSceneTool::TriggerUpdate() {
    PathUpdated();
}

void PathSceneTool::ManuelUpdate() {
    if (TryFindPathCreator()) {
        Subscribe();
    }
    if (_subscribed) {
        PathUpdated();
    }
}

void PathSceneTool::TryUpdate() {
    if (!autoUpdate) {
        return;
    }
    if (TryFindPathCreator()) {
        Subscribe();
    }
    if (_subscribed) {
        // Goes through the virtual handler, so an override sees the first build as well as later
        // changes.
        OnPathModified();
    }
}

void PathSceneTool::OnPathModified() {
    if (autoUpdate) {
        PathUpdated();
    }
}

void PathSceneTool::SelectedObject() {
    if (!_subscribed) {
        TryUpdate();
    }
}

bool PathSceneTool::TryFindPathCreator() {
    if (!pathCreator) {
        pathCreator = gameObject()->GetComponent<PathCreator>();
        if (!pathCreator) {
            if (eng::Engine* engine = eng::Engine::Current()) {
                pathCreator = engine->FindObjectOfType<PathCreator>();
            }
        }
    }
    return static_cast<bool>(pathCreator);
}

void PathSceneTool::Subscribe() {
    PathCreator* creator = pathCreator.Get();
    if (!creator) {
        return;
    }
    // The tool is the key of its handler, so removing it first keeps a repeated enable or manual
    // update from causing two rebuilds per change.
    creator->pathUpdated.Remove(this);
    creator->pathUpdated.Add(this, [ref = eng::Ref<PathSceneTool>(this)] {
        if (PathSceneTool* tool = ref.Get()) {
            tool->OnPathModified();
        }
    });
    _subscribed = true;
}

void PathSceneTool::OnEnable() {
    TryUpdate();
}

void PathSceneTool::OnDisable() {
    if (PathCreator* creator = pathCreator.Get()) {
        creator->pathUpdated.Remove(this);
    }
}

} // namespace Murn::PathCreation
