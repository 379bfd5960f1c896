/*
 * Records tracked poses after each physics step and blends the last two at draw time. Step
 * forwards to the wrapped hook first and then shifts each history along; DrawPose and DrawOffset
 * both go through Interpolable, which decides whether blending applies, and Alpha gives the
 * fraction. The wrapped hook is called through a raw pointer, so it must outlive this object.
 */
#include "render/MotionInterpolator.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng::render {

namespace {
uint64_t KeyOf(const Transform& t) {
    // A reused slot with a new generation gets a different key, so it cannot inherit the old
    // occupant's history.
    return (static_cast<uint64_t>(t.SlotIndex()) << 32) | t.SlotGeneration();
}

glm::mat4 RigidMatrix(const glm::vec3& position, const glm::quat& rotation) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}
} // namespace

MotionInterpolator::MotionInterpolator(Engine& engine) : _engine(engine), _inner(engine.physics()) {
    _engine.SetPhysics(this);
}

MotionInterpolator::~MotionInterpolator() {
    // If another hook has been installed since, restoring _inner would throw that one out, so it
    // stays.
    if (_engine.physics() == this) {
        _engine.SetPhysics(_inner);
    }
}

void MotionInterpolator::Step(float dt) {
    if (_inner) {
        _inner->Step(dt);
    }
    ++_steps;
    for (auto it = _poses.begin(); it != _poses.end();) {
        Transform* t = it->second.transform.Get();
        if (!t) {
            it = _poses.erase(it);
            continue;
        }
        History& h = it->second;
        // A pose from an earlier step (the object was inactive or not tracked in between)
        // is no start for a smooth move.
        h.hasPrev = h.currStep != 0 && h.currStep + 1 == _steps;
        h.prevPosition = h.currPosition;
        h.prevRotation = h.currRotation;
        h.currPosition = t->position();
        h.currRotation = t->rotation();
        h.currStep = _steps;
        ++it;
    }
}

void MotionInterpolator::Track(const Transform& transform) {
    auto [it, inserted] = _poses.try_emplace(KeyOf(transform));
    if (inserted) {
        it->second.transform = const_cast<Transform*>(&transform);
    }
}

float MotionInterpolator::Alpha() const {
    const double since = _engine.time() - _engine.fixedTime();
    const double step = static_cast<double>(_engine.fixedDeltaTime);
    if (step <= 0.0) {
        return 1.0f;
    }
    // With a 0.02 step, time 1.03 and fixedTime 1.02 give 0.5, halfway between the two poses.
    return static_cast<float>(std::clamp(since / step, 0.0, 1.0));
}

// The returned pointer aims into _poses and stays valid until Step erases that entry.
const MotionInterpolator::History* MotionInterpolator::Interpolable(const Transform& transform) const {
    const auto it = _poses.find(KeyOf(transform));
    if (it == _poses.end()) {
        return nullptr;
    }
    const History& h = it->second;
    // Only while nothing has moved it since the last step and it was stepped twice running.
    if (!h.hasPrev || h.currStep != _steps || transform.position() != h.currPosition ||
        transform.rotation() != h.currRotation) {
        return nullptr;
    }
    return &h;
}

void MotionInterpolator::DrawPose(const Transform& transform, glm::vec3& position,
                                  glm::quat& rotation) const {
    const History* h = Interpolable(transform);
    if (!h) {
        position = transform.position();
        rotation = transform.rotation();
        return;
    }
    const float a = Alpha();
    position = glm::mix(h->prevPosition, h->currPosition, a);
    rotation = glm::slerp(h->prevRotation, h->currRotation, a);
}

glm::mat4 MotionInterpolator::DrawOffset(const Transform& transform) const {
    const History* h = Interpolable(transform);
    if (!h) {
        return glm::mat4(1.0f);
    }
    glm::vec3 p;
    glm::quat r;
    DrawPose(transform, p, r);
    const glm::mat4 current = RigidMatrix(h->currPosition, h->currRotation);
    // Undoing the current pose before applying the blended one leaves scale and children intact:
    // moving from x 1 to 2 without rotation at alpha 0.25, the result shifts by -0.75, to 1.25.
    return RigidMatrix(p, r) * glm::inverse(current);
}

} // namespace eng::render
