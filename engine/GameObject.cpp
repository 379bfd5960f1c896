/*
 * Turns changes of active and enabled flags into create, enable and disable callbacks, and keeps
 * the list through which a scene owns its objects. A flag change compares the hierarchy's activity
 * before and after; a real change walks the subtree, each object's components before its children,
 * with behaviours going through the engine and other components getting their own activation
 * calls. Callbacks run in the middle of these walks and may change flags or components, so state
 * is read again after them. A scene's list keeps null holes where objects left, and each object
 * stores its own index there, which must follow every move.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cassert>

namespace eng {

Transform& Component::transform() const {
    return _gameObject->transform();
}

// The transform is placed directly, without AttachComponent, so it holds index 0 and no activation
// callback runs from here.
GameObject::GameObject(std::string objectName, Scene* owner) : name(std::move(objectName)), _scene(owner) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first, newest last-added first, while the object is still whole.
    while (_components.size() > 1) {
        _components.pop_back();
    }
    // Only the transform is left by now, so the destructors of the other components could still
    // reach it.
    _components.clear();
}

// An object still being built counts as inactive, and so does everything below it. The cost is one
// step per ancestor.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go;
         go = go->_transform->parent() ? go->_transform->parent()->gameObject() : nullptr) {
        if (!go->_activeSelf || go->_building) {
            return false;
        }
    }
    return true;
}

void GameObject::SetLayer(int layer) {
    if (_layer == layer) {
        return;
    }
    _layer = layer;
    if (Engine* e = Engine::Current(); e && e->layerChangedHook) {
        e->layerChangedHook(*this);
    }
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) {
        return;
    }
    // Has to be read before the flag changes. Under an inactive parent both readings are false, so
    // only the flag is stored and no callback runs.
    const bool wasActive = activeInHierarchy();
    _activeSelf = value;
    OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now && !wasActive) {
        Activate();
    } else if (!now && wasActive) {
        Deactivate();
    }
}

// Creation happens once per behaviour, even for a disabled one; enabling needs the flag as well.
void GameObject::ActivateComponent(Component* component) {
    Engine* engine = Engine::Current();
    if (auto* b = component->AsBehaviour()) {
        if (!b->_created) {
            engine->CallCreate(b);
        }
        // Tested after creation because OnCreate may have disabled the behaviour, deactivated the
        // object or asked for destruction. The _enabledState test keeps a second pass from
        // enabling it twice.
        if (activeInHierarchy() && b->_enabled && !b->_enabledState && !b->IsDestroyRequested()) {
            engine->CallEnable(b);
        }
    } else {
        component->OnComponentActivated();
        if (engine->componentActivityHook) {
            engine->componentActivityHook(*component, true);
        }
    }
}

void GameObject::Activate() {
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // A callback of an earlier component may have deactivated the object; the remaining
        // components and the children must then not be activated.
        if (!activeInHierarchy()) {
            return;
        }
        ActivateComponent(_components[i].get());
    }
    // A copy, so callbacks that add or reparent children do not disturb the loop.
    const auto children = _transform->children();
    for (Transform* child : children) {
        GameObject* go = child->gameObject();
        if (go->activeInHierarchy()) {
            go->Activate();
        }
    }
}

void GameObject::Deactivate() {
    Engine* engine = Engine::Current();
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (auto* b = c->AsBehaviour()) {
            if (b->_enabledState) {
                engine->CallDisable(b);
            }
        } else {
            c->OnComponentDeactivated();
            if (engine->componentActivityHook) {
                engine->componentActivityHook(*c, false);
            }
        }
    }
    const auto children = _transform->children();
    for (Transform* child : children) {
        GameObject* go = child->gameObject();
        // activeInHierarchy would be false for every child here, since this object is already
        // inactive. The child's own flags tell whether it was active until now; one switched off
        // by itself has nothing to undo.
        if (go->_activeSelf && !go->_building) {
            go->Deactivate();
        }
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    assert(component);
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    // The version moves before activation, so a callback that checks its cached lookups already
    // sees the change.
    ComponentsChanged();
    if (activeInHierarchy()) {
        ActivateComponent(raw);
    }
    return raw;
}

// The whole subtree, inactive objects included, gets one shared new number: if the last was 7,
// this object and all its descendants become 8.
void GameObject::ComponentsChanged() {
    const uint64_t version = ++s_lastComponentsVersion;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->_componentsVersion = version;
        for (Transform* child : g->_transform->children()) {
            stack.push_back(child->gameObject());
        }
    }
}

void GameObject::MoveToScene(Scene* target) {
    if (!target) {
        return;
    }
    if (target != _scene) {
        // Release finds the object by its stored index, so it must run before Adopt overwrites
        // that index.
        auto owned = _scene->Release(this);
        _scene = target;
        target->Adopt(std::move(owned));
    }
    for (Transform* child : _transform->children()) {
        child->gameObject()->MoveToScene(target);
    }
}

// ---- Behaviour

Component::Component(const Component& other) : Object(other) {
    assert(!other._gameObject && "only a component on no object is copied");
}

Behaviour::Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

Behaviour::~Behaviour() {
    // The largest index value marks a behaviour that is in no engine list, which needs no
    // unregistering.
    if (_listIndex != static_cast<std::size_t>(-1)) {
        if (Engine* e = Engine::Current()) {
            e->UnregisterBehaviour(this);
        }
    }
}

namespace {
// Gives the index into the engine's phase lists, or -1 for a phase that has none; callers then do
// nothing.
int PhaseList(Behaviour::Phase phase) {
    switch (phase) {
    case Behaviour::kPhysicsPhase:
        return 0;
    case Behaviour::kFramePhase:
        return 1;
    case Behaviour::kAfterFramePhase:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void Behaviour::SetTakesPart(Phase phase, bool value) {
    Engine* engine = Engine::Current();
    if (const int list = PhaseList(phase); engine && list >= 0) {
        engine->SetTakesPart(this, list, value);
    }
}

bool Behaviour::TakesPart(Phase phase) const {
    const Engine* engine = Engine::Current();
    const int list = PhaseList(phase);
    return engine && list >= 0 && engine->TakesPart(this, list);
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) {
        return;
    }
    // Kept even when the object is inactive or missing; a later activation reads it.
    _enabled = value;
    if (!_gameObject || !_gameObject->activeInHierarchy()) {
        return;
    }
    Engine* engine = Engine::Current();
    if (value) {
        if (!_created) {
            engine->CallCreate(this);
        }
        if (_enabled && !_enabledState && _gameObject->activeInHierarchy()) {
            engine->CallEnable(this);
        }
    } else if (_enabledState) {
        engine->CallDisable(this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Engine::Current()->StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(const RoutineHandle& handle) {
    Engine::Current()->StopRoutine(handle);
}
void Behaviour::StopAllRoutines() {
    Engine::Current()->StopAllRoutines(*this);
}

// ---- Scene

Scene::~Scene() = default;

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    for (const auto& o : _objects) {
        n += o ? 1 : 0;
    }
    return n;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : _objects) {
        if (o && !o->transform().parent()) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    // The size before the push is the index the object is about to get.
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    const std::size_t i = object->_sceneIndex;
    assert(i < _objects.size() && _objects[i].get() == object && "object not in its scene");
    // Repeats the assert's test for builds where asserts are compiled out.
    if (i >= _objects.size() || _objects[i].get() != object) {
        return nullptr;
    }
    _firstHole = std::min(_firstHole, i);
    ++_holes;
    return std::move(_objects[i]); // leaves a hole, closed by Compact
}

void Scene::Compact() {
    if (_firstHole >= _objects.size()) {
        _firstHole = kNoHole;
        _holes = 0;
        return;
    }
    // Every walk of the list passes holes by, so they may wait: the list is closed up once they
    // are an eighth of it, not after every frame that destroyed something (each close-up moves
    // every object behind the first hole).
    if (_holes < kHolesBeforeCompact && _holes * 8 < _objects.size()) {
        // Waits only while both limits are unmet. With 800 slots, 100 holes always close the list,
        // since 100 * 8 is not below 800; fewer do so once they reach the fixed count.
        return;
    }
    // The objects before the first hole keep their places: the walk starts there (a level's
    // town comes first, the walkers and cars made and destroyed while it is played come last).
    std::size_t write = _firstHole;
    // Slides live objects down in order and updates their indices. For A, hole, C, hole, E the
    // walk starts at 1, C goes to 1, E to 2, and the list shrinks to 3.
    for (std::size_t read = _firstHole; read < _objects.size(); ++read) {
        if (_objects[read]) {
            _objects[read]->_sceneIndex = write;
            if (write != read) {
                _objects[write] = std::move(_objects[read]);
            }
            ++write;
        }
    }
    _objects.resize(write);
    _firstHole = kNoHole;
    _holes = 0;
}

} // namespace eng
