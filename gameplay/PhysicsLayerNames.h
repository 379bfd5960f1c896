#pragma once
// The physics layers the hole gameplay switches objects between, looked up by name in the
// current world. A layer the content does not name falls back to "Default" (index 0), so a
// level without the hole's layers still plays, only without the opening.
#include "engine/physics/Physics.h"

struct PhysicsLayerNames {
    PhysicsLayerNames() = delete;

    [[nodiscard]] static int Default() { return 0; }
    // Lets objects through the ground: they drop into the hole.
    [[nodiscard]] static int HoleLayer() { return Find("HoleLayer"); }
    // Taken and over the middle of the opening: passes the hole's rim too, so nothing the hole
    // may eat stays wedged across it (a box whose corners reach past the rim). Without the
    // layer in the content, "HoleLayer".
    [[nodiscard]] static int HoleFall() {
        const int layer = eng::Physics::NameToLayer("HoleFall");
        return layer < 0 ? HoleLayer() : layer;
    }
    // Flying to the grinder: collides with nothing.
    [[nodiscard]] static int EatableDestroyLevel() { return Find("EatableDestroyLevel"); }
    // Houses and borders that keep the hole inside the level.
    [[nodiscard]] static int Wall() { return eng::Physics::NameToLayer("Wall"); }

private:
    static int Find(const char* name) {
        const int layer = eng::Physics::NameToLayer(name);
        return layer < 0 ? 0 : layer;
    }
};
