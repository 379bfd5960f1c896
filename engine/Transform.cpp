#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/MatrixSteps.h"
#include "engine/QuatSteps.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace eng {

namespace {
uint64_t g_transformVersion = 0;
}

// A world matrix is only made after its parent's, so below a dirty transform everything is dirty
// already: the walk stops there. The version is bumped here only: a descendant's changeVersion
// takes the newest of its chain, so it moves on with this one.
void Transform::MarkDirty() {
    _version = ++g_transformVersion;
    if (!_worldDirty) {
        MarkWorldDirty();
    }
}

void Transform::MarkWorldDirty() {
    _worldDirty = true;
    for (Transform* child : _children) {
        if (!child->_worldDirty) {
            child->MarkWorldDirty();
        }
    }
}

void Transform::MarkUnchanged() {
    _version = ++g_transformVersion;
}

// Takes the highest number on the chain up to the root. All transforms draw from one counter, so a
// later change to any link gives a larger result.
uint64_t Transform::changeVersion() const {
    uint64_t v = _version;
    for (const Transform* p = _parent; p; p = p->_parent) {
        v = std::max(v, p->_version);
    }
    return v;
}

uint64_t Transform::changeVersionBelow(const Transform* ancestor) const {
    uint64_t v = _version;
    for (const Transform* p = _parent; p && p != ancestor; p = p->_parent) {
        v = std::max(v, p->_version);
    }
    return v;
}

namespace {

// Bit for bit (a -0 is not a +0): a value that compares equal but is not the same bits could
// still change what is computed from it.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// glm::normalize to the bit (the same steps), without the division when the length is exactly
// one: q times one is q.
glm::quat Normalized(const glm::quat& q) {
    const float len = glm::length(q);
    if (len == 1.0f) {
        return q;
    }
    if (len <= 0.0f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const float oneOverLen = 1.0f / len;
    return glm::quat(q.w * oneOverLen, q.x * oneOverLen, q.y * oneOverLen, q.z * oneOverLen);
}

} // namespace

void Transform::SetLocalPosition(const glm::vec3& value) {
    if (SameBits(value, _localPosition)) {
        MarkUnchanged();
        return;
    }
    _localPosition = value;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& value) {
    const glm::quat rotation = Normalized(value);
    if (SameBits(rotation, _localRotation)) {
        MarkUnchanged();
        return;
    }
    _localRotation = rotation;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& value) {
    if (SameBits(value, _localScale)) {
        MarkUnchanged();
        return;
    }
    _localScale = value;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    const glm::quat normalized = Normalized(rotation);
    if (SameBits(position, _localPosition) && SameBits(normalized, _localRotation)) {
        MarkUnchanged();
        return;
    }
    _localPosition = position;
    _localRotation = normalized;
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        const glm::mat4 local =
            matrixsteps::TranslateRotateScale(_localPosition, _localRotation, _localScale);
        _world = _parent ? matrixsteps::Multiply(_parent->localToWorldMatrix(), local) : local;
        _worldDirty = false;
        _inverseDirty = true;
    }
    return _world;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    const glm::mat4& world = localToWorldMatrix(); // marks the inverse stale when it is made anew
    if (_inverseDirty) {
        _worldInverse = glm::inverse(world);
        _inverseDirty = false;
    }
    return _worldInverse;
}

glm::vec3 Transform::WorldPosition() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::WorldRotation() const {
    glm::quat r = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) {
        r = p->_localRotation * r;
    }
    return r;
}

glm::vec3 Transform::WorldScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) {
        s *= p->_localScale;
    }
    return s;
}

void Transform::SetPosition(const glm::vec3& value) {
    if (!_parent) {
        SetLocalPosition(value);
        return;
    }
    SetLocalPosition(glm::vec3(_parent->worldToLocalMatrix() * glm::vec4(value, 1.0f)));
}

void Transform::SetRotation(const glm::quat& value) {
    if (!_parent) {
        SetLocalRotation(value);
        return;
    }
    SetLocalRotation(glm::inverse(_parent->rotation()) * value);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    if (!_parent) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    SetLocalPositionAndRotation(glm::vec3(_parent->worldToLocalMatrix() * glm::vec4(position, 1.0f)),
                                glm::inverse(_parent->rotation()) * rotation);
}

namespace {

// Inlined where a transform's rotation is set from angles, glm's steps included (see
// QuatSteps.h): returned from a call, the quaternion comes back in two halves that are stored
// apart and read again as one, a stall every walker's limb paid each frame.
[[gnu::always_inline]] inline glm::quat EulerToQuatInline(const glm::vec3& degrees) {
    // z first, then x, then y: qy * qx * qz. A zero angle is the identity, and multiplying by it
    // changes nothing, so it is left out: animated limbs mostly swing about one axis, and every
    // walker sets several of them each frame.
    const glm::vec3 r = glm::radians(degrees);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    if (r.y != 0.0f) {
        q = quatsteps::AngleAboutAxis(r.y, 1);
        any = true;
    }
    if (r.x != 0.0f) {
        const glm::quat qx = quatsteps::AngleAboutAxis(r.x, 0);
        q = any ? q * qx : qx;
        any = true;
    }
    if (r.z != 0.0f) {
        const glm::quat qz = quatsteps::AngleAboutAxis(r.z, 2);
        q = any ? q * qz : qz;
    }
    return q;
}

} // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    return EulerToQuatInline(degrees);
}

// Before wrapping, x lies within 90 degrees of zero, so the angles may differ from those put in
// while the rotation is the same: (100, 0, 0) reads back as (80, 180, 180).
glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of qy * qx * qz (the rotation matrix R = Ry Rx Rz).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x close to 90 degrees up or down, y and z turn about the same axis and the usual
        // atan2 arguments shrink towards zero. The whole turn is given to y, and z becomes 0.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Wraps into [0, 360): -90 becomes 270. The second test must follow the first, since a
        // tiny negative angle plus 360 can round to exactly 360.
        if (deg[i] < 0.0f) {
            deg[i] += 360.0f;
        }
        if (deg[i] >= 360.0f) {
            deg[i] -= 360.0f;
        }
    }
    return deg;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuatInline(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuatInline(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    SetLocalRotation(_localRotation * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    // The direction is too short to normalise, so the rotation stays as it is.
    if (glm::length(dir) <= 1e-5f) {
        return;
    }
    // glm::quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return const_cast<Transform*>(t);
}

// Also true for the transform itself. SetParent uses this walk to rule out loops.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    assert(newParent != this);
    assert(!newParent || !newParent->IsChildOf(this));
    if (newParent == _parent) {
        return;
    }
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = gameObject()->activeInHierarchy();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    _parent = newParent;
    gameObject()->ComponentsChanged();
    if (_parent) {
        _parent->_children.push_back(this);
        gameObject()->MoveToScene(_parent->gameObject()->scene());
    } else {
        gameObject()->MoveToScene(gameObject()->scene());
    }
    if (worldPositionStays) {
        if (_parent) {
            const glm::vec3 ps = _parent->lossyScale();
            _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            _localScale = worldScale;
        }
        MarkDirty();
        SetPositionAndRotation(worldPos, worldRot);
    } else {
        MarkDirty();
    }
    gameObject()->OnHierarchyActiveMaybeChanged(wasActive);
}

} // namespace eng
