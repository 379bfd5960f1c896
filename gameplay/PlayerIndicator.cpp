/*
 * Shows or hides an arrow's visual and turns it towards its target on the ground plane. The hooks
 * set the target, activate the arrow and turn it at once; after that the frame step keeps turning
 * it while the active flag is set.
 */
#include "gameplay/PlayerIndicator.h"

#include "gameplay/GameplayHooks.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

void PlayerIndicator::Activate() {
    isActive = true;
    if (eng::GameObject* visual = child.Get()) {
        visual->SetActive(true);
    }
}

void PlayerIndicator::Deactivate() {
    isActive = false;
    if (eng::GameObject* visual = child.Get()) {
        visual->SetActive(false);
    }
}

void PlayerIndicator::PointAtTarget() {
    // Without a target the arrow keeps its last rotation.
    const eng::Transform* target = targetTransform.Get();
    if (!target) {
        return;
    }
    const glm::vec3 delta = target->position() - transform().position();
    const float length = glm::length(delta);
    // A zero distance gives a zero direction instead of a division by zero. For a delta of (3, 4,
    // 0) the direction is (0.6, 0.8, 0), which flattens to (0.6, 0, 0) and normalises to (1, 0,
    // 0).
    const glm::vec3 d = length <= 0.00001f ? glm::vec3(0.0f) : delta / length;
    const glm::vec3 flat(d.x, 0.0f, d.z);
    // Our forward is +z, hence the left-handed look.
    transform().SetRotation(glm::length(flat) <= 0.00001f
                                ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                : glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void PlayerIndicator::OnFrame() {
    if (isActive) {
        PointAtTarget();
    }
}

void PlayerIndicator::InstallHooks() {
    // One set hook stands for all three, so later arrows leave them alone. The hooks capture no
    // arrow, so they do not depend on the one that installed them.
    if (GameplayHooks::ActivateIndicator) {
        return;
    }
    auto showChildren = [](eng::GameObject* arrow, bool show) {
        for (eng::Transform* c : arrow->transform().children()) {
            c->gameObject()->SetActive(show);
        }
    };
    GameplayHooks::ActivateIndicator = [showChildren](eng::GameObject* arrow, eng::Transform* target) {
        if (auto* indicator = arrow->GetComponent<PlayerIndicator>()) {
            indicator->SetTarget(target);
            indicator->Activate();
            indicator->PointAtTarget();
        } else {
            showChildren(arrow, true);
        }
    };
    GameplayHooks::DeactivateIndicator = [showChildren](eng::GameObject* arrow) {
        if (auto* indicator = arrow->GetComponent<PlayerIndicator>()) {
            indicator->Deactivate();
        } else {
            showChildren(arrow, false);
        }
    };
    GameplayHooks::IsIndicatorActive = [](eng::GameObject* arrow) {
        if (const auto* indicator = arrow->GetComponent<PlayerIndicator>()) {
            return indicator->IsActive();
        }
        // The plain branch switches all children together, so the first answers for the rest; an
        // arrow without children counts as inactive.
        const auto& children = arrow->transform().children();
        return !children.empty() && children.front()->gameObject()->activeSelf();
    };
}
