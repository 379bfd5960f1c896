#pragma once
// A level-editing aid: gathers the level's paths under one object, so a designer finds every
// walk and car route in one place. Nothing calls it during play.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"
#include "geometry/PathCreator.h"

#include <vector>

class PathListContainer : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "PathListContainer"; }

    static constexpr int kNotFound = 999;

    std::vector<eng::Ref<Murn::PathCreation::PathCreator>> pathList;

    // Lists every path of the container's scene, in the engine's search order, and moves each
    // under the container, keeping where it is in the world.
    void FindPaths();
    // The position of `path` in pathList, or kNotFound.
    [[nodiscard]] int FindPathIndex(const Murn::PathCreation::PathCreator* path) const;
};
