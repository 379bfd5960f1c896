#pragma once
// The framework's own host for routines of code that is not a behaviour (delayed activation,
// step sequences) and the collector of debug-overlay callbacks. Survives scene loads.
#include "engine/GameObject.h"
#include "framework/Singleton.h"

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

namespace Murn {

struct GizmosData {
    std::function<void()> action;
    glm::vec4 color{0.0f};
};

class MurnMonoHelper : public Singleton<MurnMonoHelper> {
public:
    // After delay seconds of game time (never within this call), sets go's active state, then
    // calls complete. An object destroyed in the meantime is skipped; complete still runs.
    void SetActive(eng::GameObject* go, bool isActive, float delay, std::function<void()> complete);
    void GizmosAdd(GizmosData data) { _gizmosList.push_back(std::move(data)); }
    // Replays the collected overlay callbacks; colourSetter receives each non-zero colour.
    void ReplayGizmos(const std::function<void(const glm::vec4&)>& colourSetter);
    [[nodiscard]] std::size_t gizmoCount() const { return _gizmosList.size(); }

    void OnDrawGizmos() override;

private:
    std::vector<GizmosData> _gizmosList;
};

} // namespace Murn
