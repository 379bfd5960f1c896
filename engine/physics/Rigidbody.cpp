/*
 * Keeps a body's settings and motion state and routes each call by whether the body is in a world.
 * Component callbacks lead to Join and Leave, which register and unregister the body with
 * PhysicsWorld; _world is the switch the other methods test. Setters check, store, then tell the
 * world through SettingsChanged. While _world is set, velocity, sleep and pose requests go to the
 * world; while it is null, the local fields hold velocity and sleep state for a later start.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

// Setters call this before they store anything, so a rejected value leaves the body as it was. A
// body without an object is reported as "?".
void Require(bool ok, const Rigidbody& body, const char* what, float value) {
    if (!ok) {
        const std::string name = body.gameObject() ? body.gameObject()->name : std::string("?");
        throw std::invalid_argument("Rigidbody on '" + name + "': " + what + ", not " +
                                    std::to_string(value));
    }
}

} // namespace

Rigidbody::~Rigidbody() {
    Leave();
}

void Rigidbody::Join() {
    // The _world test makes a repeated Join harmless, so a body is not registered twice.
    if (_world || !gameObject() || !gameObject()->activeInHierarchy()) {
        return;
    }
    // With no current world the body stays out, and only a later activation tries again.
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->RegisterRigidbody(*this);
    }
}

void Rigidbody::Leave() {
    // Deactivation, destruction and the destructor all end here, so the null test lets a body that
    // is in no world pass through.
    if (_world) {
        _world->UnregisterRigidbody(*this);
    }
}

void Rigidbody::OnComponentActivated() {
    Join();
}
void Rigidbody::OnComponentDeactivated() {
    Leave();
}
void Rigidbody::OnComponentDestroyed() {
    Leave();
}

// The new value must already be in its field when this runs, since the world is handed only the
// body, not what changed.
void Rigidbody::SettingsChanged() {
    if (_world) {
        _world->BodySettingsChanged(*this);
    }
}

void Rigidbody::SetMass(float value) {
    // Zero is refused because AddForce divides by the mass; NaN and infinity fail isfinite.
    Require(std::isfinite(value) && value > 0.0f, *this, "mass must be a finite number > 0", value);
    _mass = value;
    SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
    Require(std::isfinite(value) && value >= 0.0f, *this, "drag must be a finite number >= 0", value);
    _drag = value;
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
    Require(std::isfinite(value) && value >= 0.0f, *this, "angular drag must be a finite number >= 0", value);
    _angularDrag = value;
    SettingsChanged();
}

void Rigidbody::SetFriction(float value) {
    Require(std::isfinite(value) && value >= 0.0f, *this, "friction must be a finite number >= 0", value);
    _friction = value;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    _useGravity = value;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must not reach the world as a change.
    if (_isKinematic == value) {
        return;
    }
    _isKinematic = value;
    SettingsChanged();
}

void Rigidbody::SetIsStatic(bool value) {
    if (_isStatic == value) {
        return;
    }
    _isStatic = value;
    SettingsChanged();
}

void Rigidbody::SetMaxDepenetrationVelocity(float value) {
    // Infinity has to pass, because kNoLimit is the default; NaN still fails, as its comparison is
    // false.
    Require(value >= 0.0f, *this, "max depenetration velocity must be >= 0", value);
    _maxDepenetrationVelocity = value;
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    _constraints = value;
    SettingsChanged();
}

void Rigidbody::SetSleepThreshold(float value) {
    Require(std::isfinite(value) && value >= 0.0f, *this, "sleep threshold must be a finite number >= 0",
            value);
    _sleepThreshold = value;
    SettingsChanged();
}

// The field answers only outside a world; inside one it may be stale, because SetVelocity then
// bypasses it.
glm::vec3 Rigidbody::velocity() const {
    return _world ? _world->BodyVelocity(*this, false) : _velocity;
}
glm::vec3 Rigidbody::angularVelocity() const {
    return _world ? _world->BodyVelocity(*this, true) : _angularVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (_world) {
        _world->SetBodyVelocity(*this, value, false);
    } else {
        _velocity = value;
    }
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (_world) {
        _world->SetBodyVelocity(*this, value, true);
    } else {
        _angularVelocity = value;
    }
}

glm::vec3 Rigidbody::position() const {
    // The transform's pose is the whole answer outside a world. Inside one, BodyPose gets a
    // pointer to it and null for the half not wanted.
    glm::vec3 p = transform().position();
    if (_world) {
        _world->BodyPose(*this, &p, nullptr);
    }
    return p;
}

glm::quat Rigidbody::rotation() const {
    glm::quat q = transform().rotation();
    if (_world) {
        _world->BodyPose(*this, nullptr, &q);
    }
    return q;
}

// Outside a world, an impulse of 4 on a mass of 2 adds 2 to the stored velocity, while a
// VelocityChange of 4 adds 4. Kinematic and static bodies ignore both.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_world) {
        _world->PushBody(*this, force, mode, false);
    } else if (!_isKinematic && !_isStatic &&
               (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)) {
        // A continuous force needs a step to act; there is none while the body is out of a world.
        _velocity += mode == ForceMode::Impulse ? force / _mass : force;
    }
}

// Unlike AddForce, this keeps nothing outside a world, whatever the mode.
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_world) {
        _world->PushBody(*this, torque, mode, true);
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (_world) {
        // One slot, not a queue: a second request before the step replaces the first. Position and
        // rotation have separate slots, so either can be requested alone.
        _movePosition = position;
        _world->BodyMoveRequested(*this);
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (_world) {
        // Normalised so that a scaled quaternion still gives a pure rotation: (w 2, 0, 0, 0)
        // becomes the identity.
        _moveRotation = glm::normalize(rotation);
        _world->BodyMoveRequested(*this);
    }
}

void Rigidbody::Sleep() {
    if (_world) {
        _world->SetBodyAsleep(*this, true);
    } else {
        // Both velocities are cleared too, since sleeping also stops the body.
        _asleep = true;
        _velocity = glm::vec3(0.0f);
        _angularVelocity = glm::vec3(0.0f);
    }
}

void Rigidbody::WakeUp() {
    if (_world) {
        _world->SetBodyAsleep(*this, false);
    } else {
        // Only the flag changes; velocities cleared by Sleep do not come back.
        _asleep = false;
    }
}

bool Rigidbody::IsSleeping() const {
    return _world ? _world->BodyAsleep(*this) : _asleep;
}

} // namespace eng
