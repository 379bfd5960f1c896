// The members of Murn::Extension that need the engine's objects.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/Extension.h"
#include "framework/MurnMonoHelper.h"

namespace Murn {

// The scale stays local while position and rotation are in world space, so restoring the snapshot
// under a parent of another scale gives another world size.
MurnTransform Extension::ToMurnTransform(const eng::Transform& transform) {
    return MurnTransform{transform.position(), transform.rotation(), transform.localScale()};
}

// All three values are relative to the parent, so the snapshot pairs with ToLocalTransform, not
// ToTransform.
MurnTransform Extension::ToLocalMurnTransform(const eng::Transform& transform) {
    return MurnTransform{transform.localPosition(), transform.localRotation(), transform.localScale()};
}

void Extension::ToTransform(const MurnTransform& snapshot, eng::Transform& transform) {
    transform.SetPosition(snapshot.position);
    transform.SetRotation(snapshot.rotate);
    transform.SetLocalScale(snapshot.scale);
}

void Extension::ToLocalTransform(const MurnTransform& snapshot, eng::Transform& transform) {
    transform.SetLocalPosition(snapshot.position);
    transform.SetLocalRotation(snapshot.rotate);
    transform.SetLocalScale(snapshot.scale);
}

// Extension has no instances to run the wait on, so the shared MurnMonoHelper takes it over.
void Extension::SetActive(eng::GameObject* go, bool isActive, float delay, std::function<void()> complete) {
    MurnMonoHelper::Instance()->SetActive(go, isActive, delay, std::move(complete));
}

void Extension::DrawLineTo(const eng::Transform& transform, glm::vec3 dir, glm::vec4 color) {
    if (DebugLineHook) {
        const glm::vec3 from = transform.position();
        // dir is an offset along the world axes, not an end point: from (1, 0, 0), dir (0, 2, 0)
        // ends at (1, 2, 0).
        DebugLineHook(from, from + dir, color);
    }
}

}  // namespace Murn
