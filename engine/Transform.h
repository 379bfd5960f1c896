#pragma once
// Position, rotation and scale of a game object, relative to its parent. World values are
// computed from the parent chain and cached until something in the chain changes.
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace eng {

class Transform final : public Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "Transform"; }

    [[nodiscard]] glm::vec3 localPosition() const { return _localPosition; }
    [[nodiscard]] glm::quat localRotation() const { return _localRotation; }
    [[nodiscard]] glm::vec3 localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // A root's world pose is its local one: answered here, so the most common case costs no
    // call (a quaternion returned from one comes back in two halves, read again as one).
    [[nodiscard]] glm::vec3 position() const { return _parent ? WorldPosition() : _localPosition; }
    [[nodiscard]] glm::quat rotation() const { return _parent ? WorldRotation() : _localRotation; }
    // World scale as far as a scale can be taken from a possibly skewed chain.
    [[nodiscard]] glm::vec3 lossyScale() const { return _parent ? WorldScale() : _localScale; }
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // Euler angles in degrees (applied z, then x, then y).
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    [[nodiscard]] const glm::mat4& localToWorldMatrix() const;
    // Kept until the world matrix changes: children placed in world space (the pieces of a
    // level under their static parents) ask for their parent's at every move.
    [[nodiscard]] const glm::mat4& worldToLocalMatrix() const;
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& p) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees); // local axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    [[nodiscard]] Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    // The child moves into its new parent's scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<Transform*>& children() const { return _children; }
    [[nodiscard]] std::size_t childCount() const { return _children.size(); }
    [[nodiscard]] Transform* GetChild(std::size_t index) const { return _children.at(index); }
    [[nodiscard]] Transform* Find(const std::string& path) const; // "a/b/c" below this one
    [[nodiscard]] Transform* root() const;
    [[nodiscard]] bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform or of an ancestor; physics uses it to tell
    // a game-side teleport from its own writes.
    [[nodiscard]] uint64_t changeVersion() const;
    // The same over this transform and its ancestors below `ancestor` (the whole chain if
    // `ancestor` is not one of them): it moves on when this one moved against `ancestor`, not
    // when `ancestor` itself moved.
    [[nodiscard]] uint64_t changeVersionBelow(const Transform* ancestor) const;

private:
    [[nodiscard]] glm::vec3 WorldPosition() const;
    [[nodiscard]] glm::quat WorldRotation() const;
    [[nodiscard]] glm::vec3 WorldScale() const;
    friend class GameObject;
    friend class Engine;
    // A pose was set: the version moves on and the world matrices below are made again.
    void MarkDirty();
    void MarkWorldDirty();
    // A pose was set to the very value it had: still a write for those who watch the version,
    // but every world matrix stays right.
    void MarkUnchanged();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // The version beside the parent link: physics reads both up the chain for every body it
    // follows, each step, and one cache line per transform is half the misses of two.
    uint64_t _version = 0;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _world{1.0f};
    mutable glm::mat4 _worldInverse{1.0f};
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true; // _worldInverse is not the inverse of the world matrix
};

// Euler (degrees, applied z then x then y) to quaternion and back.
[[nodiscard]] glm::quat EulerToQuat(const glm::vec3& degrees);
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& rotation);

} // namespace eng
