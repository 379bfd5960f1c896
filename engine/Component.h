#pragma once
// Components live on game objects. Behaviour is the base of everything the frame loop calls;
// its callbacks run in this documented order for one behaviour:
//   OnCreate      once, when the behaviour first exists on an active object (fields from
//                 content are already set);
//   OnEnable      each time it becomes enabled and its object active in the hierarchy;
//   OnStart       once, before its first physics step or frame step;
//   OnPhysicsStep each fixed 0.02 s step (physics bodies step right after);
//   OnTrigger*    after each physics step, from the overlaps the step produced;
//   OnFrame       each frame; then routines, then tweens;
//   OnAfterFrame  each frame, after every OnFrame, routine and tween;
//   OnDisable     each time it stops being enabled and active;
//   OnDestroy     once, when its destruction takes effect at the end of the frame.
// Across behaviours the order is the order in which they were created (OnCreate order).
// OnApplicationPause / OnApplicationQuit reach every behaviour whose object is active.
#include "engine/Object.h"

#include <cstdint>
#include <string>

namespace eng {

class Behaviour;
class GameObject;
class Transform;
class Collider;
class Engine;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    [[nodiscard]] GameObject* gameObject() const { return _gameObject; }
    [[nodiscard]] Transform& transform() const;
    // The type name content files use for this component ("" for engine-internal types).
    [[nodiscard]] virtual const char* TypeName() const { return ""; }
    // This component as a behaviour, or null: the engine asks it of every component of an
    // object on activation, destruction and each trigger contact, where a dynamic_cast (a
    // walk of the type's bases with name compares) costs several times more.
    [[nodiscard]] virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    // Only a component that is on no object is copied (a prepared template's): the copy is
    // on no object either.
    Component(const Component& other);

    friend class GameObject;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    // Called by the engine for every component type (not only behaviours): lets colliders
    // and bodies follow their object's activity.
    virtual void OnComponentActivated() {}
    virtual void OnComponentDeactivated() {}
    virtual void OnComponentDestroyed() {}
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;
    [[nodiscard]] Behaviour* AsBehaviour() final { return this; }

    // The loop phases a behaviour takes part in. Behaviours that are only data for other
    // systems (renderers, cameras, interface graphics) return fewer, so the frame loop does not
    // walk them; the set is read once, when the behaviour is created.
    enum Phase : uint8_t { kPhysicsPhase = 1, kFramePhase = 2, kAfterFramePhase = 4, kAllPhases = 7 };
    [[nodiscard]] virtual uint8_t Phases() const { return kAllPhases; }
    // Joins or leaves one loop phase from now on, for a behaviour with nothing to do in it for
    // a while (a resting prop's height watch): the walk skips it without a call. A behaviour
    // that joins goes to the end of the phase's order and is walked from the phase's next walk.
    void SetTakesPart(Phase phase, bool value);
    [[nodiscard]] bool TakesPart(Phase phase) const;

    [[nodiscard]] bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const { return _enabledState; }
    [[nodiscard]] bool IsStarted() const { return _started; }

    // Starts a routine on this behaviour. Its first step runs within this call; it ends when
    // it returns, when stopped, or when this behaviour is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A type without a handler of its own reaches these defaults, which note it: from then on
    // the trigger tracker leaves this behaviour out of that callback (as if it had looked the
    // type's handlers up). An override therefore never calls them.
    virtual void OnTriggerEnter(Collider& /*other*/) { _triggerDefaults |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider& /*other*/) { _triggerDefaults |= kTriggerStay; }
    virtual void OnTriggerExit(Collider& /*other*/) { _triggerDefaults |= kTriggerExit; }
    enum TriggerCall : uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kAllTriggerCalls = 7
    };
    // The trigger callbacks found to have no handler in this behaviour's type.
    [[nodiscard]] uint8_t triggerDefaults() const { return _triggerDefaults; }
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Immediate-mode debug drawing, called only when a debug overlay is on.
    virtual void OnDrawGizmos() {}

protected:
    // A copy of an unattached behaviour: its enabled flag, none of the life-cycle state.
    Behaviour(const Behaviour& other);

    // For engine types the renderer keeps in an enabled set (renderers, particles, trails,
    // texts): called just before OnEnable and just before OnDisable. Those types make it final,
    // so a game subclass overriding OnEnable/OnDisable cannot drop out of its set.
    virtual void OnEnabledStateChanged(bool /*enabled*/) {}

private:
    friend class Engine;
    friend class GameObject;
    bool _enabled = true;
    bool _created = false;
    bool _enabledState = false; // OnEnable delivered and OnDisable not yet
    bool _started = false;
    bool _startQueued = false;
    uint8_t _triggerDefaults = 0; // TriggerCall bits
    std::size_t _listIndex = static_cast<std::size_t>(-1);
    std::size_t _phaseIndex[3] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                  static_cast<std::size_t>(-1)};
};

} // namespace eng
