#pragma once
// Base of the scene tools that follow a path (mesh builders, objects placed on a path). It finds
// the path component (its own field, else one on the same object, else the first one in the
// loaded scenes), listens to the path's change notification and calls PathUpdated, at once
// when the tool is enabled and whenever the path changes, while autoUpdate is on; ManuelUpdate
// rebuilds on request whatever autoUpdate says.
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"
#include "geometry/PathCreator.h"

namespace Murn::PathCreation {

class PathSceneTool : public Murn::MurnMonoBehaviour {
public:
    // Only the enable and disable handlers: the tools do nothing per step.
    [[nodiscard]] uint8_t Phases() const override { return 0; }

    eng::Ref<PathCreator> pathCreator;
    bool autoUpdate = true;

    // The vertex path of pathCreator, which must be set.
    [[nodiscard]] const VertexPath& path() const;
    [[nodiscard]] bool subscribed() const { return _subscribed; }

    void TriggerUpdate();
    void ManuelUpdate();
    void TryUpdate();
    // Change handler of the path.
    virtual void OnPathModified();
    // The editor's selection handler: a tool that never subscribed tries again.
    void SelectedObject();
    // Sets pathCreator if it was not set; true when it is set now.
    bool TryFindPathCreator();
    // Listens to pathCreator's change notification, never twice.
    void Subscribe();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Rebuilds from the current path.
    virtual void PathUpdated() = 0;

private:
    bool _subscribed = false;
};

} // namespace Murn::PathCreation
