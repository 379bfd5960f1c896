#pragma once
// An arrow on the hole that turns on the ground plane towards its target: the grinder while the
// hole is full, the upgrade area when an upgrade is affordable, the level key while it exists.
// Its visual is shown only while the arrow is active. The hole reaches its arrows through the
// gameplay seams, which this class fills as soon as the first arrow comes to life.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class PlayerIndicator : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "PlayerIndicator"; }

    eng::Ref<eng::Transform> targetTransform; // may be absent
    eng::Ref<eng::GameObject> child;          // the visual
    bool isActive = false;

    void SetTarget(eng::Transform* target) { targetTransform = target; }
    [[nodiscard]] bool IsActive() const { return isActive; }
    void Activate();
    void Deactivate();
    // Turns the arrow to look along the flat direction to its target (identity when the target is
    // straight above or below it).
    void PointAtTarget();

    // Routes the gameplay seams for arrows to the PlayerIndicator on each arrow object; an arrow
    // object without one keeps the seams' plain behaviour (its children shown while active).
    static void InstallHooks();

    void OnEnable() override { InstallHooks(); }
    void OnFrame() override;
};
