#pragma once
// A person walking along a path. Each physics step moves it on by the walking speed (the walk
// loops at the path's end) and plays the walk; once the hole reaches it, it falls: gravity on,
// the behaviour removed, and from then on the object is an ordinary eatable driven by physics.
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "framework/MurnMonoBehaviour.h"

namespace eng {
class Rigidbody;
}
namespace Murn::PathCreation {
class PathPositioner;
}

class Human : public Murn::MurnMonoBehaviour {
public:
    enum class AnimState { Idle = 0, Walk = 1, Fall = 2 };

    [[nodiscard]] uint8_t Phases() const override { return kPhysicsPhase; }
    [[nodiscard]] const char* TypeName() const override { return "Human"; }

    eng::Ref<eng::Animator> animator;
    bool isFall = false;

    // The animator's state name of each AnimState.
    [[nodiscard]] static const char* StateName(AnimState animState);
    // Plays the state; a state already playing carries on (the walk is asked for every step).
    void SetAnimator(AnimState animState);

    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    // Each AnimState's place in the animator's states, looked up by name once for the animator
    // and the layout of its list they were found in: the walk is asked for every physics step.
    int StateIndex(eng::Animator& anim, AnimState animState);

    eng::Ref<Murn::PathCreation::PathPositioner> _pathPositioner;
    const eng::Animator* _indexedAnimator = nullptr;
    const eng::AnimatorState* _indexedStates = nullptr;
    std::size_t _indexedCount = 0;
    int _stateIndex[3] = {-1, -1, -1};
    eng::Ref<eng::Rigidbody> _rigidbody;
};
