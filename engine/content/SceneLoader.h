#pragma once
// SceneLoader turns object descriptions (a scene file's objects, a template's root) into game
// objects, in one build: every object and component is made and every field read first, the
// references between them are resolved next, and only then does the engine bring them to life
// (FinishBuild: OnCreate and OnEnable in build order, parents before children). A build with
// errors leaves nothing behind.
//
// An object description:
//   {"name": "Hole", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "HoleController", "holeRadius": 1.5, "disk": "Hole/Disk"}],
//    "children": [ ...object descriptions... ]}
// position, rotation (Euler degrees, applied z, x, y) and scale are local to the parent. A
// template instance names a template and may override the root's name, tag, layer, active flag
// and transform, override fields of the root's components ("components" entries match the
// template's components by type, the n-th entry of a type the n-th component of that type) and
// add children:
//   {"template": "Crate", "name": "Crate (2)", "position": [4, 0, 2],
//    "components": [{"type": "Eatable", "money": 3}]}
//
// Paths in reference fields resolve within the file they are written in: in a scene from the
// scene's root objects ("Town/Hole/Disk"), in a template from the template's root, which bears
// the template's own name whatever an instance renames it to.
//
// In check mode nothing reaches the engine: components are made and filled but never attached
// to an object, so no game code runs; references are resolved against those components.
#include "engine/ContentError.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"

#include <cstddef>
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// A template read once: its objects in build order with their values, its components made and
// filled but on no object, and its references as (component member, object named) pairs. An
// instance is then copied from it instead of reading the template's fields again, and comes out
// the same as one read from the template (see SceneLoader::Prepare).
struct PreparedTemplate {
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    struct Part {
        std::string name;
        std::size_t parent = kNoParent; // an earlier part; kNoParent for the root
        std::string tag;
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::vector<std::unique_ptr<Component>> components; // in attach order, no Transform
        std::vector<ComponentRegistry::Copier> copiers;     // one per component
    };
    struct Reference {
        std::size_t component = 0; // among every part's components, in order
        std::size_t offset = 0;    // of the member from the start of the component's object
        std::size_t target = 0;    // the part it names
        std::function<std::optional<std::string>(void* holder, const ReferenceTarget&)> assign;
    };
    std::vector<Part> parts;
    std::vector<Reference> references;
    std::size_t componentCount = 0;
};

class Component;
class ContentLibrary;
class Engine;
class GameObject;
class Scene;
class Template;
class Transform;

class SceneLoader {
public:
    // Live: objects are made through `engine` in `scene` (or in their parent's scene).
    SceneLoader(const ContentLibrary& library, Engine& engine, Scene& scene);
    // Check only.
    explicit SceneLoader(const ContentLibrary& library);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader();

    // A scene file's document ({"objects": [...]}); its objects become roots of the scene.
    void AddScene(const nlohmann::json& document, const std::string& file, const std::string& sceneName);
    // One copy of a template, as a child of `parent` (null: a root). Returns the copy's root
    // (null while checking, or when the template could not be expanded at all).
    GameObject* AddTemplateInstance(const Template& original, Transform* parent);
    // Live only: one copy of a prepared template, the same objects AddTemplateInstance makes.
    GameObject* AddPreparedInstance(const PreparedTemplate& prepared, Transform* parent);

    // Reads a template once for copying, without reaching the engine. Null when its instances
    // cannot be copied: it has errors (which building it the ordinary way reports), a component
    // type that is not copyable (ComponentRegistry::AllowCopies), or a reference kept outside
    // its component's own members.
    [[nodiscard]] static std::unique_ptr<PreparedTemplate> Prepare(const Template& original);

    // Resolves the references. Live: then brings the objects to life, or, if anything went
    // wrong, logs every error, destroys what was built and throws the first. Check: only
    // resolves; errors() has the outcome.
    void Finish();

    [[nodiscard]] const std::vector<ContentError>& errors() const { return _errors; }
    [[nodiscard]] std::size_t objectCount() const { return _nodes.size(); }
    // Most objects one scene or template may build, its template instances included.
    static constexpr std::size_t kMaxObjects = 20'000;
    [[nodiscard]] std::size_t componentCount() const { return _componentCount; }
    [[nodiscard]] std::size_t referenceCount() const { return _referenceCount; }

private:
    struct Unit;
    struct Node;
    struct Layer;
    struct Placement;

    Unit* NewUnit(const std::string& file, std::string description);
    GameObject* BuildObject(const nlohmann::json& desc, Unit* unit, const Template* rootOf, Transform* parent,
                            const std::vector<Placement>& parentPlacements, const std::string& slot);
    bool Expand(const nlohmann::json& desc, Unit* unit, const Template* rootOf, const std::string& where,
                std::vector<Layer>& layers);
    void BuildComponents(const std::vector<Layer>& layers, const std::vector<std::string>& paths,
                         std::size_t node);
    void Resolve();
    void AddError(ContentError error) { _errors.push_back(std::move(error)); }

    const ContentLibrary& _library;
    Engine* _engine = nullptr;
    Scene* _scene = nullptr;
    std::deque<std::unique_ptr<Unit>> _units;
    std::vector<std::unique_ptr<Node>> _nodes;
    bool _objectLimitReported = false;
    std::vector<GameObject*> _built;     // live: every object, in build order
    std::vector<GameObject*> _roots;     // live: the objects built without a parent of this build
    std::vector<const Template*> _chain; // templates being expanded, outermost first
    std::vector<ContentError> _errors;
    std::vector<PendingReference> _references;
    // Preparing a template: where each of _references is kept (component, member offset) and
    // whether something stops its instances from being copied.
    struct ReferenceOwner {
        std::size_t node = 0;
        std::size_t component = 0; // in the node's detached list (Transform is 0)
        std::size_t offset = 0;
    };
    bool _preparing = false;
    bool _notCopyable = false;
    std::vector<ReferenceOwner> _referenceOwners;
    std::size_t _parentNode = PreparedTemplate::kNoParent; // the node whose children are being built
    std::size_t _componentCount = 0;
    std::size_t _referenceCount = 0;
    bool _finished = false;
};

} // namespace eng
