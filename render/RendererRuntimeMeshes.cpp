// The renderer's share of run-time meshes: their instances go into the frame's instance buffer
// after the primitives', and each is one draw call of its own GPU copy.
#include "render/Renderer.h"

namespace eng::render {

void Renderer::StageRuntimeMeshes() {
    auto stage = [this](const std::vector<RuntimeMeshItem>& items, std::vector<Range>& ranges) {
        ranges.clear();
        for (const RuntimeMeshItem& item : items) {
            ranges.push_back({_staging.size(), 1});
            _staging.push_back(item.instance);
        }
    };
    stage(_runtimeScene.ground, _runtimeStaged.ground);
    stage(_runtimeScene.above, _runtimeStaged.above);
    stage(_runtimeScene.crossing, _runtimeStaged.crossing);
    if (_shadowsThisFrame) {
        stage(_runtimeScene.casters, _runtimeStaged.casters);
    } else {
        _runtimeStaged.casters.clear();
    }
}

void Renderer::DrawRuntimeMeshes(const std::vector<RuntimeMeshItem>& items,
                                 const std::vector<Range>& ranges) {
    for (std::size_t i = 0; i < items.size() && i < ranges.size(); ++i) {
        _runtimeMeshes.Get(*items[i].mesh).DrawInstanced(_instanceBuffer, ranges[i].first, 1);
        ++_stats.drawCalls;
        ++_stats.instances;
    }
}

} // namespace eng::render
