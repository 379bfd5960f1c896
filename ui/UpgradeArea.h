#pragma once
// The level's upgrade area: a trigger volume on the ground that opens the in-game upgrade menu
// while the player's hole stands in it and closes it when the hole leaves, hiding the hole's
// arrow to the shop on the way in. Colliders of anything but the hole are ignored.
//
// The level scenes carry the area as a root object named "UpgradeArea" with its trigger; a
// scene may list this behaviour on it, and BindToLevel gives it one at run time where it does
// not, so every level's area works either way.
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"

#include <set>

namespace eng {
class Collider;
}

class UpgradeArea : public Murn::MurnMonoBehaviour {
public:
    // Only trigger reports reach it; it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "UpgradeArea"; }

    static constexpr const char* kObjectName = "UpgradeArea";

    // Gives the loaded level's active root object named "UpgradeArea" this behaviour unless it
    // has one; returns the area's behaviour, or null when no level has an area.
    static UpgradeArea* BindToLevel();

    // Whether some collider of a hole is inside the volume now.
    [[nodiscard]] bool holeInside() const { return !_holeColliders.empty(); }

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    // An area that goes away with the hole on it (the level is unloaded) closes the menu.
    void OnDisable() override;

private:
    static inline eng::Ref<UpgradeArea> s_bound; // the last area BindToLevel found
    // A hole may touch the volume with more than one collider; the menu follows the first in
    // and the last out.
    std::set<int32_t> _holeColliders;
};
