/*
 * Walks a person along a path until a hole's collider enters its trigger, then hands the body over
 * to gravity. OnEnable finds the body and the path positioner, OnPhysicsStep advances the walk,
 * and OnTriggerEnter ends it by setting isFall, which both step and trigger check first. All
 * animation goes through SetAnimator, which relies on the indices StateIndex caches.
 */
#include "gameplay/Human.h"

#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"
#include "geometry/PathPositioner.h"

const char* Human::StateName(AnimState animState) {
    switch (animState) {
    case AnimState::Idle:
        return "Idle";
    case AnimState::Walk:
        return "Walking (2)";
    case AnimState::Fall:
        return "Falling";
    }
    return "Idle";
}

void Human::SetAnimator(AnimState animState) {
    eng::Animator* anim = animator.Get();
    if (!anim) {
        return;
    }
    int index = StateIndex(*anim, animState);
    // The early return makes it cheap to ask for the walk every physics step: the animation is not
    // restarted and no name is compared.
    if (index >= 0 && anim->IsPlaying(index)) {
        return;
    }
    // Starting a state is rare: make sure the list was not rearranged in place since.
    const char* name = StateName(animState);
    // StateIndex notices a new animator, list address or length, but not entries swapped within
    // the same storage. The name comparison catches that, and clearing _indexedAnimator forces a
    // fresh lookup.
    if (index < 0 || anim->states[static_cast<std::size_t>(index)].name != name) {
        _indexedAnimator = nullptr;
        index = StateIndex(*anim, animState);
    }
    if (index < 0) {
        anim->Play(name); // reports the missing state
        return;
    }
    anim->Play(index);
}

int Human::StateIndex(eng::Animator& anim, AnimState animState) {
    // The addresses serve only as a cache key and are compared, not followed. A list that was
    // reallocated or changed length has all three indices looked up again.
    if (_indexedAnimator != &anim || _indexedStates != anim.states.data() ||
        _indexedCount != anim.states.size()) {
        _indexedAnimator = &anim;
        _indexedStates = anim.states.data();
        _indexedCount = anim.states.size();
        for (AnimState s : {AnimState::Idle, AnimState::Walk, AnimState::Fall}) {
            _stateIndex[static_cast<int>(s)] = anim.StateIndex(StateName(s));
        }
    }
    return _stateIndex[static_cast<int>(animState)];
}

void Human::OnEnable() {
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
    _pathPositioner = gameObject()->GetComponent<Murn::PathCreation::PathPositioner>();
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        // The path alone moves the person while it walks; gravity comes back in OnTriggerEnter.
        body->SetUseGravity(false);
    }
    SetAnimator(AnimState::Idle);
}

void Human::OnPhysicsStep() {
    Murn::PathCreation::PathPositioner* positioner = _pathPositioner.Get();
    if (isFall || !positioner) {
        return;
    }
    // The distance is speed times step length, so the pace does not depend on the physics rate.
    // The walk plays only when the positioner reports a move.
    if (positioner->MoveAlong(Setting::Instance->humanSpeed * eng::Time::fixedDeltaTime())) {
        SetAnimator(AnimState::Walk);
    }
}

void Human::OnTriggerEnter(eng::Collider& other) {
    if (isFall || !FindOnCollider<HoleController>(other)) {
        return;
    }
    SetAnimator(AnimState::Fall);
    // Set before the behaviour is destroyed, so a further trigger or physics step arriving in
    // between does nothing.
    isFall = true;
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetUseGravity(true);
    }
    // Removes this behaviour only, not the game object, which goes on falling.
    eng::Engine::Current()->Destroy(this);
}
