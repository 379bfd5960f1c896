/*
 * Turns a template into live objects: both Instantiate overloads go through Build, which picks the
 * scene, lets a SceneLoader add the copy, places its root if a pose was given, and then finishes
 * the load. The prepared form is made on the first copy and reused by later ones.
 */
#include "engine/content/Template.h"

#include "engine/Engine.h"
#include "engine/content/SceneLoader.h"

#include <cassert>
#include <optional>
#include <stdexcept>
#include <utility>

namespace eng {

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

GameObject* Build(const Template& original, Transform* parent, const std::optional<Pose>& pose) {
    Engine* engine = Engine::Current();
    assert(engine && "templates are instantiated while an engine runs");
    // A parent decides the scene, so the copy may land in a scene other than the active one.
    Scene* scene = parent ? parent->gameObject()->scene() : engine->activeScene();
    if (!scene) {
        throw std::logic_error("cannot instantiate template '" + original.name() +
                               "' without a parent: no scene is loaded to put it in");
    }
    SceneLoader loader(original.library(), *engine, *scene);
    const PreparedTemplate* prepared = original.Prepared();
    GameObject* root = prepared ? loader.AddPreparedInstance(*prepared, parent)
                                : loader.AddTemplateInstance(original, parent);
    if (root && pose) {
        // Placed before it comes to life, so its OnCreate and OnEnable see where it is.
        root->transform().SetPositionAndRotation(pose->position, pose->rotation);
    }
    loader.Finish();
    return root;
}

} // namespace

const PreparedTemplate* Template::Prepared() const {
    // The flag, not the pointer, records the attempt, so a null result is remembered too and
    // preparation is not tried again on the next copy.
    if (!_preparedTried) {
        _preparedTried = true;
        _prepared = SceneLoader::Prepare(*this);
    }
    return _prepared.get();
}

GameObject* Instantiate(const Template& original, Transform* parent) {
    return Build(original, parent, std::nullopt);
}

GameObject* Instantiate(const Template& original, Transform* parent, const glm::vec3& position,
                        const glm::quat& rotation) {
    return Build(original, parent, Pose{position, rotation});
}

} // namespace eng
