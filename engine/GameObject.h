#pragma once
// A named thing in a scene: a layer, a tag, an active flag, a Transform and components.
// Game objects are owned by their scene; code that keeps one across frames holds a Ref.
#include "engine/Component.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    [[nodiscard]] Transform& transform() { return *_transform; }
    [[nodiscard]] const Transform& transform() const { return *_transform; }
    [[nodiscard]] Scene* scene() const { return _scene; }

    [[nodiscard]] int layer() const { return _layer; }
    // Takes effect for physics at the next physics step.
    void SetLayer(int layer);

    [[nodiscard]] bool activeSelf() const { return _activeSelf; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool value);

    // Adds a component. On an object that is active and not being built from content, the
    // component's OnCreate (and OnEnable) run before this returns.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T> [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
                out.push_back(t);
            }
        }
    }
    // Depth first, this object first; includeInactive also searches inactive children.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        return FirstInSubtree<T>(includeInactive);
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        AllInSubtree<T>(out, includeInactive);
    }
    template <class T> [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    [[nodiscard]] bool CompareTag(const std::string& value) const { return tag == value; }

    // Moves on whenever a component is added to or removed from this object or one of its
    // ancestors, or the object is moved under another parent: a component that caches what
    // GetComponent/GetComponentInParent found keeps it while this stays the same.
    [[nodiscard]] uint64_t componentsVersion() const { return _componentsVersion; }
    // Moves the version of this object and every object below it.
    void ComponentsChanged();
    // The newest version given to any object: while it stays the same, no object's version
    // moved (a cache over many objects checks this one number first).
    [[nodiscard]] static uint64_t lastComponentsVersion() { return s_lastComponentsVersion; }

private:
    // The searches below an object already known to be active in the hierarchy: a child is too
    // when it is active itself and not being built, which spares walking its parents again
    // (a deep model asked for its colliders would otherwise walk them once per object).
    [[nodiscard]] bool TakesPartBelowActive() const { return _activeSelf && !_building; }
    template <class T> [[nodiscard]] T* FirstInSubtree(bool includeInactive) const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : _transform->children()) {
            const GameObject* go = child->gameObject();
            if (includeInactive || go->TakesPartBelowActive()) {
                if (T* t = go->FirstInSubtree<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> void AllInSubtree(std::vector<T*>& out, bool includeInactive) const {
        GetComponents<T>(out);
        for (Transform* child : _transform->children()) {
            const GameObject* go = child->gameObject();
            if (includeInactive || go->TakesPartBelowActive()) {
                go->AllInSubtree<T>(out, includeInactive);
            }
        }
    }

    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    GameObject(std::string objectName, Scene* owner);

    void MoveToScene(Scene* target);
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    void Activate();   // delivers create/enable to this subtree (now active)
    void Deactivate(); // delivers disable to this subtree (now inactive)
    void ActivateComponent(Component* component);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    std::size_t _sceneIndex = 0; // where its scene keeps it, so a release takes no search
    int _layer = 0;
    bool _activeSelf = true;
    bool _building = false; // built from content: create/enable wait until the build ends
    uint64_t _componentsVersion = 0;
    // One counter for the process: a version never comes back, even for an object made later
    // at the same address.
    static inline uint64_t s_lastComponentsVersion = 0;
};

} // namespace eng
