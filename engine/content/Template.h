#pragma once
// An object template: the JSON of an object tree that is never itself in a scene and is only
// copied (money objects, pick-ups, the level key). Templates are made by the ContentLibrary
// from content/templates/*.json and live as long as it; a template's instance id is its
// identity, which is what pools key their pools by.
#include "engine/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class ContentLibrary;
class GameObject;
struct PreparedTemplate;
class Transform;

class Template final : public Object {
public:
    Template(std::string templateName, std::string file, nlohmann::json root, const ContentLibrary& library)
        : _name(std::move(templateName)), _file(std::move(file)), _root(std::move(root)), _library(&library) {
    }
    Template(const Template&) = delete;

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const std::string& file() const { return _file; }
    // The root object's description, as in a scene file.
    [[nodiscard]] const nlohmann::json& root() const { return _root; }
    [[nodiscard]] const ContentLibrary& library() const { return *_library; }

    // The template read once for copying, made at the first call; null when its instances
    // must be built from the description (see SceneLoader::Prepare). A template is content:
    // its description never changes, so neither does this.
    [[nodiscard]] const PreparedTemplate* Prepared() const;

private:
    std::string _name;
    std::string _file;
    nlohmann::json _root;
    const ContentLibrary* _library;
    mutable std::shared_ptr<const PreparedTemplate> _prepared; // shared_ptr: the type is incomplete here
    mutable bool _preparedTried = false;
};

// Builds a copy of the template at once, as a child of `parent` (in the parent's scene) or at
// the root of the active scene, keeping the template's own local position, rotation and
// scale. An active template comes to life before this returns (OnCreate, OnEnable; OnStart
// before its first step). Throws ContentError, leaving nothing behind, when the template
// cannot be built. Returns the root of the copy.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
// The same, placed at a world position and rotation (the template's scale is kept).
GameObject* Instantiate(const Template& original, Transform* parent, const glm::vec3& position,
                        const glm::quat& rotation);

} // namespace eng
