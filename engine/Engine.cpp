/*
 * Runs the game loop and owns what it drives: scenes with their objects, behaviours, routines,
 * tweens and audio. Frame advances the clocks, then runs pending starts, fixed steps, per-frame
 * callbacks, routines, tweens and drawing, and only then carries out the destroys and scene
 * operations requested meanwhile. Outside a frame those requests are carried out at once; _inFrame
 * makes the difference. Callbacks may add or remove behaviours, routines and objects while a list
 * is being walked, so removals leave holes or stop marks that are cleared later, and queues are
 * moved out before they are worked through.
 */
#include "engine/Engine.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace eng {

// ---- routine waits

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // The waits read the clock through the current engine, so a routine can wait only while one
    // exists. At time 2.0 a wait of 0.5 s sets resumeAt to 2.5; this clock stands still while
    // timeScale is 0, so the wait does too.
    Engine* e = Engine::Current();
    wait = Wait::Scaled;
    resumeAt = e->time() + static_cast<double>(w.seconds);
    suspendFrame = e->frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Engine* e = Engine::Current();
    wait = Wait::Unscaled;
    // Measured on the unscaled clock, so RunRoutines must compare it with _unscaledTime; this wait
    // runs on while timeScale is 0.
    resumeAt = e->unscaledTime() + static_cast<double>(w.seconds);
    suspendFrame = e->frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    suspendFrame = Engine::Current()->frameCount();
    return {};
}

// ---- engine

Engine::Engine() : _tweens(std::make_unique<TweenManager>()), _audio(std::make_unique<Audio>()) {
    assert(s_current == nullptr && "one engine at a time");
    s_current = this;
    ++s_epoch;
    TweenManager::SetCurrent(_tweens.get());
    // This scene stays first in _scenes: the constructor takes it from the front, and Quit,
    // walking backwards, reaches it last. Lookups by name and the choice of an active scene pass
    // it by.
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    _ddolScene = _scenes.front().get();
    _ddolScene->_loaded = true;
}

Engine::~Engine() {
    // Quit comes first because the callbacks it runs may still use the engine, its tweens and
    // Engine::Current(). It only marks routines as stopped, so their coroutine frames are
    // destroyed here, and s_current is cleared last.
    Quit();
    for (auto& r : _routines) {
        if (r.handle) {
            r.handle.destroy();
        }
    }
    _routines.clear();
    _scenes.clear();
    _tweens->KillAll();
    TweenManager::SetCurrent(nullptr);
    _tweens.reset();
    s_current = nullptr;
}

GameObject* Engine::CreateGameObject(const std::string& name, Transform* parent) {
    // A child is created in its parent's scene, whatever scene is active; only an object without a
    // parent goes to the active one.
    Scene* scene = parent ? parent->gameObject()->scene() : _activeScene;
    if (!scene) {
        // Nothing loaded yet: objects made by code go to an implicit scene.
        _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
        scene = _scenes.back().get();
        scene->_loaded = true;
        ++_sceneListVersion;
        _activeScene = scene;
    }
    GameObject* go = CreateGameObjectIn(name, *scene);
    if (parent) {
        go->transform().SetParent(parent, false);
    }
    return go;
}

GameObject* Engine::CreateGameObjectIn(const std::string& name, Scene& scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(name, &scene));
    GameObject* go = owned.get();
    // The scene owns the object from here on; the pointer handed back is only a view of it.
    scene.Adopt(std::move(owned));
    return go;
}

GameObject* Engine::CreateGameObjectForBuild(const std::string& name, Scene& scene) {
    GameObject* go = CreateGameObjectIn(name, scene);
    go->_building = true;
    return go;
}

void Engine::FinishBuild(const std::vector<GameObject*>& built) {
    // All the flags are cleared before the first activation, so a callback that reaches another
    // object of the same build no longer finds it marked as building.
    for (GameObject* go : built) {
        go->_building = false;
    }
    // Creation order: each object's components, object by object, as they were built.
    for (GameObject* go : built) {
        // An activation earlier in this loop may have destroyed or deactivated a later object, so
        // each one is checked when its turn comes.
        if (!IsAlive(go) || !go->activeInHierarchy()) {
            continue;
        }
        // Walked by index with the size read anew, because a callback may add components; the
        // active check is repeated because a callback may switch the object off.
        for (std::size_t i = 0; i < go->_components.size(); ++i) {
            if (!go->activeInHierarchy()) {
                break;
            }
            go->ActivateComponent(go->_components[i].get());
        }
    }
}

void Engine::Destroy(Object* object) {
    // A second request for the same object is dropped here, so it is queued once. This also covers
    // children and components already marked through their parent.
    if (!object || object->_destroyRequested) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Children go with their parent; mark them so they read as destroyed-pending too.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->_destroyRequested = true;
            for (auto& c : g->_components) {
                c->_destroyRequested = true;
            }
            for (Transform* child : g->transform().children()) {
                stack.push_back(child->gameObject());
            }
        }
    } else {
        assert(!dynamic_cast<Transform*>(object) && "a Transform is destroyed with its object");
        object->_destroyRequested = true;
        if (auto* c = dynamic_cast<Component*>(object); c && c->gameObject()) {
            c->gameObject()->ComponentsChanged(); // searches below it no longer see it
        }
    }
    // Only the object asked for is queued, not its descendants: DestroyNow takes those along. The
    // queue holds handles, so an entry that went earlier with its parent reads as gone.
    _destroyQueue.emplace_back(object);
    if (!_inFrame) {
        ProcessDestroyQueue();
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    // Works on the topmost ancestor, so a call on a child concerns the tree it hangs in.
    GameObject* root = object->transform().root()->gameObject();
    root->MoveToScene(_ddolScene);
}

// fn returns false to end the whole walk, not just that of the current scene. Objects added to the
// scene being walked are visited too, but fn must not change the list of scenes itself. A scene
// being unloaded is passed over, so callbacks run by the unload don't find its remaining objects
// here.
void Engine::ForEachLoadedObject(const std::function<bool(GameObject*)>& fn) const {
    for (const auto& scene : _scenes) {
        if (!scene->_loaded || scene->_unloading) {
            continue;
        }
        const auto& objects = scene->_objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] && !fn(objects[i].get())) {
                return;
            }
        }
    }
}

// ---- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    _sceneBuilders[name] = std::move(builder);
}

void Engine::SetBuildOrder(std::vector<std::string> names) {
    _buildOrder = std::move(names);
}

// During a frame the scene is built at the frame's end; outside one it is built before this
// returns and the operation is already done. The index -1 tells DoLoadScene to look it up by name.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAdditive(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _sceneOps.push_back({SceneOp::Kind::Load, name, -1, op});
    if (!_inFrame) {
        ProcessSceneOperations();
    }
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    assert(buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < _buildOrder.size());
    auto op = std::make_shared<AsyncOperation>();
    _sceneOps.push_back(
        {SceneOp::Kind::Load, _buildOrder[static_cast<std::size_t>(buildIndex)], buildIndex, op});
    if (!_inFrame) {
        ProcessSceneOperations();
    }
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _sceneOps.push_back({SceneOp::Kind::Unload, name, -1, op});
    if (!_inFrame) {
        ProcessSceneOperations();
    }
    return op;
}

// Nothing stops a scene from being loaded twice; the one loaded first is then found, and so is the
// one UnloadSceneAsync takes down.
Scene* Engine::GetSceneByName(const std::string& name) const {
    for (const auto& s : _scenes) {
        if (s->name() == name && s.get() != _ddolScene) {
            return s.get();
        }
    }
    return nullptr;
}

// A scene counts until its roots are destroyed, so one halfway through unloading is still listed.
std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes) {
        if (s.get() != _ddolScene && s->_loaded) {
            out.push_back(s.get());
        }
    }
    return out;
}

void Engine::ProcessSceneOperations() {
    while (!_sceneOps.empty()) {
        // Builders and completion callbacks may ask for more operations. Those land in the emptied
        // member, not in the list being walked, and the outer loop runs them in the same call.
        auto ops = std::move(_sceneOps);
        _sceneOps.clear();
        for (auto& op : ops) {
            if (op.kind == SceneOp::Kind::Load) {
                DoLoadScene(op.name, op.buildIndex, op.op);
            } else {
                DoUnloadScene(op.name, op.op);
            }
        }
        ProcessDestroyQueue();
    }
}

void Engine::DoLoadScene(const std::string& name, int buildIndex, const std::shared_ptr<AsyncOperation>& op) {
    auto it = _sceneBuilders.find(name);
    if (it == _sceneBuilders.end()) {
        Log::Error("scene '" + name + "' is not known; add it to the content's scene list");
        // A failed operation is marked done so that nobody waits on it forever, but its completed
        // callback is not run.
        op->_done = true;
        return;
    }
    // With a build order of Menu, Level1, loading Level1 by name gets index 1; a scene that isn't
    // in the order keeps -1.
    if (buildIndex < 0) {
        auto pos = std::find(_buildOrder.begin(), _buildOrder.end(), name);
        buildIndex = pos == _buildOrder.end() ? -1 : static_cast<int>(pos - _buildOrder.begin());
    }
    _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene* scene = _scenes.back().get();
    // Marked as loaded and, if there is none, made active before the builder runs, so code in the
    // builder can already find the scene's objects and create more in it.
    scene->_loaded = true;
    ++_sceneListVersion;
    if (!_activeScene) {
        _activeScene = scene;
    }
    it->second(*scene);
    op->_done = true;
    if (op->completed) {
        op->completed();
    }
}

void Engine::DoUnloadScene(const std::string& name, const std::shared_ptr<AsyncOperation>& op) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Warning("cannot unload scene '" + name + "': it is not loaded");
        op->_done = true;
        return;
    }
    scene->_unloading = true;
    ++_sceneListVersion;
    // Handles, not pointers: a root's disable may destroy another root at once (a screen
    // marker takes its own overlay canvas along), and that one must not be destroyed twice.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene->GetRootGameObjects()) {
        roots.emplace_back(root);
    }
    for (const Ref<GameObject>& ref : roots) {
        if (GameObject* root = ref.Get()) {
            DestroyNow(root);
        }
    }
    scene->_loaded = false;
    // Counted up again because the callbacks above ran while the scene was still marked as loaded;
    // anything worked out from the list in between is out of date.
    ++_sceneListVersion;
    // The position is looked up only now, since those callbacks may have changed _scenes. The
    // erase frees the scene, so after it the pointer is only compared.
    auto pos = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == scene; });
    _scenes.erase(pos);
    if (_activeScene == scene) {
        // The oldest remaining scene takes over. With none left the active scene stays null, and
        // CreateGameObject makes an implicit one when next needed.
        _activeScene = nullptr;
        for (const auto& s : _scenes) {
            if (s.get() != _ddolScene) {
                _activeScene = s.get();
                break;
            }
        }
    }
    op->_done = true;
    if (op->completed) {
        op->completed();
    }
}

// ---- behaviours

void Engine::RegisterBehaviour(Behaviour* b) {
    b->_listIndex = _behaviours.size();
    _behaviours.push_back(b);
    const uint8_t phases = b->Phases();
    for (int list = 0; list < 3; ++list) {
        if (phases & (1u << list)) {
            b->_phaseIndex[list] = _phaseLists[list].size();
            _phaseLists[list].push_back(b);
            _phaseLive[list].push_back(Live(b));
        }
    }
}

// Has to follow every change of _enabledState or _started. ForEachBehaviour checks a set flag
// against the behaviour again but trusts a cleared one, so a flag left at 0 would silence the
// behaviour.
void Engine::RefreshLive(const Behaviour* b) {
    for (int list = 0; list < 3; ++list) {
        if (TakesPart(b, list)) {
            _phaseLive[list][b->_phaseIndex[list]] = Live(b);
        }
    }
}

// Clears the slots instead of erasing them, so the indexes held by other behaviours and by a walk
// under way stay right. An index of -1 is the largest value and fails each bounds check, which
// makes a second call do nothing.
void Engine::UnregisterBehaviour(Behaviour* b) {
    if (b->_listIndex < _behaviours.size() && _behaviours[b->_listIndex] == b) {
        _behaviours[b->_listIndex] = nullptr;
        ++_behaviourHoles;
    }
    b->_listIndex = static_cast<std::size_t>(-1);
    for (int list = 0; list < 3; ++list) {
        auto& l = _phaseLists[list];
        if (b->_phaseIndex[list] < l.size() && l[b->_phaseIndex[list]] == b) {
            l[b->_phaseIndex[list]] = nullptr;
            _phaseLive[list][b->_phaseIndex[list]] = 0;
            _phaseListHasHoles[list] = true;
        }
        b->_phaseIndex[list] = static_cast<std::size_t>(-1);
    }
}

// An index counts only if its slot points back at the behaviour.
bool Engine::TakesPart(const Behaviour* b, int list) const {
    const auto& l = _phaseLists[list];
    return b->_phaseIndex[list] < l.size() && l[b->_phaseIndex[list]] == b;
}

void Engine::SetTakesPart(Behaviour* b, int list, bool value) {
    if (b->_listIndex >= _behaviours.size() || _behaviours[b->_listIndex] != b ||
        TakesPart(b, list) == value) {
        return; // not (or no longer) one of this engine's behaviours, or nothing to change
    }
    auto& l = _phaseLists[list];
    if (value) {
        // Turning a phase off and on again puts the behaviour at the end of that phase's order.
        b->_phaseIndex[list] = l.size();
        l.push_back(b); // a walk under way stops at the size it started with
        _phaseLive[list].push_back(Live(b));
    } else {
        l[b->_phaseIndex[list]] = nullptr;
        _phaseLive[list][b->_phaseIndex[list]] = 0;
        b->_phaseIndex[list] = static_cast<std::size_t>(-1);
        _phaseListHasHoles[list] = true; // only this list needs closing up
    }
}

// Moves entries, so it must not run while a phase list is being walked; Frame calls it after its
// last walk. The order of the entries is kept. With 800 behaviours the full list is closed up from
// 100 holes on, or at any number when now is set.
void Engine::CompactBehaviours(bool now) {
    // The list of every behaviour is walked only by rare calls (pause, quit), which pass holes
    // by: it is closed up once an eighth of it is holes, not after every frame that destroyed
    // something (each close-up touches every behaviour).
    if (_behaviourHoles > 0 && (now || _behaviourHoles * 8 >= _behaviours.size())) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < _behaviours.size(); ++r) {
            if (Behaviour* b = _behaviours[r]) {
                b->_listIndex = w;
                _behaviours[w++] = b;
            }
        }
        _behaviours.resize(w);
        _behaviourHoles = 0;
    }
    for (int list = 0; list < 3; ++list) {
        if (!_phaseListHasHoles[list]) {
            continue;
        }
        auto& l = _phaseLists[list];
        auto& live = _phaseLive[list];
        std::size_t lw = 0;
        for (std::size_t r = 0; r < l.size(); ++r) {
            if (Behaviour* b = l[r]) {
                b->_phaseIndex[list] = lw;
                // Each flag has to move with its behaviour, since the walk pairs the two by index
                // alone.
                live[lw] = live[r];
                l[lw++] = b;
            }
        }
        l.resize(lw);
        live.resize(lw);
        _phaseListHasHoles[list] = false;
    }
}

std::size_t Engine::behaviourCount() const {
    return static_cast<std::size_t>(
        std::count_if(_behaviours.begin(), _behaviours.end(), [](Behaviour* b) { return b != nullptr; }));
}

void Engine::QueueStart(Behaviour* b) {
    // The queued flag keeps a behaviour that is switched off and on before its start from being
    // queued twice.
    if (!b->_started && !b->_startQueued) {
        b->_startQueued = true;
        _pendingStart.emplace_back(b);
    }
}

void Engine::CallCreate(Behaviour* b) {
    // Only a behaviour with this flag gets OnDestroy later, so the two calls come in pairs.
    b->_created = true;
    RegisterBehaviour(b);
    b->OnCreate();
}

void Engine::CallEnable(Behaviour* b) {
    // The state and the live flag are set before the callbacks, so OnEnable already sees the
    // behaviour enabled and may disable it again. OnStart isn't called here: it waits for
    // RunPendingStarts, and until then no phase is run for the behaviour.
    b->_enabledState = true;
    RefreshLive(b);
    QueueStart(b);
    b->OnEnabledStateChanged(true);
    b->OnEnable();
}

void Engine::CallDisable(Behaviour* b) {
    b->_enabledState = false;
    RefreshLive(b);
    b->OnEnabledStateChanged(false);
    b->OnDisable();
}

void Engine::RunPendingStarts() {
    // A start may create or enable further behaviours; the loop goes on until they have started as
    // well, all before the next phase.
    while (!_pendingStart.empty()) {
        auto list = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& ref : list) {
            Behaviour* b = ref.Get();
            if (!b) {
                continue;
            }
            b->_startQueued = false;
            if (b->_started || !b->_enabledState) {
                continue; // a behaviour disabled before its start is queued again when enabled
            }
            b->_started = true;
            RefreshLive(b);
            b->OnStart();
        }
    }
}

void Engine::ForEachBehaviour(int list, void (Behaviour::*phase)()) {
    const std::vector<Behaviour*>& behaviours = _phaseLists[list];
    // The live flags sit side by side: the walk passes the disabled ones (pooled objects
    // waiting to be used) without a look at the behaviours themselves.
    const std::vector<uint8_t>& live = _phaseLive[list];
    // The size is fixed at the beginning: a behaviour added by a callback waits for the next walk.
    // Indexes are used because such an addition may move the list's storage.
    const std::size_t n = behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!live[i]) {
            continue;
        }
        Behaviour* b = behaviours[i];
        if (b && b->_enabledState && b->_started) {
            (b->*phase)();
        }
    }
}

// ---- destruction

void Engine::DestroyHierarchyCallbacks(GameObject* object) {
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (auto* b = c->AsBehaviour()) {
            // Stopped before OnDestroy so that none of its routines resumes on a behaviour already
            // told it is gone. Parents get their callbacks before their children.
            StopAllRoutines(*b);
            if (b->_created) {
                b->OnDestroy();
            }
        }
        c->OnComponentDestroyed();
        if (componentActivityHook && !c->AsBehaviour()) {
            componentActivityHook(*c, false);
        }
    }
    // A copy, because a callback may change the child list.
    const auto children = object->transform().children();
    for (Transform* child : children) {
        DestroyHierarchyCallbacks(child->gameObject());
    }
}

// Callbacks come first and memory last: the tree is disabled and told of its destruction while
// every object in it still exists, then unhooked from its parent and freed.
void Engine::DestroyNow(GameObject* object) {
    if (object->activeInHierarchy()) {
        object->Deactivate();
    }
    DestroyHierarchyCallbacks(object);
    if (Transform* parent = object->transform().parent()) {
        auto& siblings = parent->_children;
        // Relies on the two links agreeing: a transform with a _parent is in that parent's
        // _children.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object->transform()));
        object->transform()._parent = nullptr;
    }
    // Free children before the parent; each object is owned by its scene slot.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        for (Transform* child : g->transform().children()) {
            stack.push_back(child->gameObject());
        }
    }
    // The list has each parent ahead of its children, so walking it backwards frees the children
    // first: for A over B over C it holds A, B, C and frees C, B, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        // These pointers lead to children already freed, so they are dropped before the transform
        // itself goes.
        g->transform()._children.clear();
        auto owned = g->_scene->Release(g);
        owned.reset();
    }
}

void Engine::DestroyComponentNow(Component* component) {
    GameObject* go = component->gameObject();
    if (auto* b = component->AsBehaviour()) {
        // Same order as for a whole object: disable, stop the routines, OnDestroy, and only then
        // leave the component list.
        if (b->_enabledState) {
            CallDisable(b);
        }
        StopAllRoutines(*b);
        if (b->_created) {
            b->OnDestroy();
        }
    } else if (go->activeInHierarchy()) {
        component->OnComponentDeactivated();
        if (componentActivityHook) {
            componentActivityHook(*component, false);
        }
    }
    component->OnComponentDestroyed();
    go->ComponentsChanged();
    auto& list = go->_components;
    // Searched for after the callbacks, which may have added or removed components and shifted the
    // positions.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it != list.end()) {
        list.erase(it);
    }
}

void Engine::ProcessDestroyQueue() {
    while (!_destroyQueue.empty()) {
        // Destroys requested by the callbacks gather in the emptied member and are handled by the
        // next turn of the outer loop.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue) {
            Object* o = ref.Get();
            if (!o) {
                continue; // already gone with its parent
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            }
        }
    }
    // The freed objects' slots are closed up only once the queue is empty.
    for (auto& s : _scenes) {
        s->Compact();
    }
}

// ---- routines

RoutineHandle Engine::StartRoutine(Behaviour& host, Routine routine) {
    // Ownership of the coroutine passes to the engine here. It is listed before its first step, so
    // code in that step can already stop it.
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    const uint64_t id = _nextRoutineId++;
    _routines.push_back({id, Ref<Behaviour>(&host), h, false});
    h.resume(); // the first step runs inside this call
    if (h.done()) {
        // Found by id, since the first step may have started other routines and moved the entries.
        // The handle is cleared after the destroy, because the clean-up in RunRoutines would
        // otherwise destroy it again; the entry itself stays until then.
        for (auto& r : _routines) {
            if (r.id == id) {
                r.handle.destroy();
                r.handle = {};
                r.stopped = true;
            }
        }
    }
    return RoutineHandle{id};
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    for (auto& r : _routines) {
        if (r.id == handle.id) {
            // Only a mark: the routine may be the very one that is running, and a coroutine can be
            // destroyed only while suspended. RunRoutines frees it later.
            r.stopped = true;
        }
    }
}

void Engine::StopAllRoutines(const Behaviour& host) {
    for (auto& r : _routines) {
        if (r.host.Get() == &host) {
            r.stopped = true;
        }
    }
}

std::size_t Engine::activeRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(
        _routines.begin(), _routines.end(), [](const RoutineEntry& r) { return r.handle && !r.stopped; }));
}

void Engine::ResumeRoutine(std::size_t index) {
    // The handle is copied because starting a routine inside the body may move the entries; the
    // coroutine itself stays where it is.
    Routine::Handle h = _routines[index].handle;
    h.resume();
    if (h.done()) {
        // Index may have moved if the body started routines; find by handle.
        for (auto& r : _routines) {
            if (r.handle == h) {
                r.stopped = true;
            }
        }
    }
}

void Engine::RunRoutines() {
    // Routines started during this walk have had their first step inside StartRoutine and are left
    // for a later frame.
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& r = _routines[i];
        if (r.stopped || !r.handle) {
            continue;
        }
        // Only a host that is gone ends its routine here; whether it is enabled isn't looked at.
        if (!r.host) {
            r.stopped = true;
            continue;
        }
        auto& p = r.handle.promise();
        // A wait of 0 s begun in OnFrame of frame 7 has suspendFrame 7, is passed over later in
        // that frame and resumes in frame 8. Without this, it would resume in the frame that began
        // it.
        if (p.suspendFrame >= _frameCount) {
            continue; // every wait resumes on a later frame
        }
        bool ready = false;
        switch (p.wait) {
        case Routine::promise_type::Wait::Scaled:
            ready = _time >= p.resumeAt;
            break;
        case Routine::promise_type::Wait::Unscaled:
            ready = _unscaledTime >= p.resumeAt;
            break;
        case Routine::promise_type::Wait::Frame:
        case Routine::promise_type::Wait::None:
            ready = true;
            break;
        }
        if (ready) {
            ResumeRoutine(i);
        }
    }
    // Close the holes of finished and stopped routines.
    std::erase_if(_routines, [](RoutineEntry& r) {
        // Runs after the walk, when no routine is in the middle of a step, so both the frames and
        // the list entries can go.
        if (r.stopped || !r.handle) {
            if (r.handle) {
                r.handle.destroy();
            }
            return true;
        }
        return false;
    });
}

// ---- loop

void Engine::Frame(float realDeltaSeconds) {
    if (_quit) {
        return;
    }
    _inFrame = true;
    ++_frameCount;
    // The cap and timeScale apply to game time only. With a maximumDeltaTime of 0.1 and a
    // timeScale of 0.5, a hitch of 2 s adds 2 to _unscaledTime but 0.05 to _time. A negative delta
    // counts as 0.
    const float capped = std::min(std::max(realDeltaSeconds, 0.0f), maximumDeltaTime);
    _unscaledDeltaTime = std::max(realDeltaSeconds, 0.0f);
    _unscaledTime += static_cast<double>(_unscaledDeltaTime);
    _deltaTime = capped * std::max(timeScale, 0.0f);
    _time += static_cast<double>(_deltaTime);

    RunPendingStarts();

    // Game time is saved up and spent in equal steps, the rest being carried over: with steps of
    // 0.02, a frame of 0.05 runs two and keeps 0.01.
    _fixedAccumulator += static_cast<double>(_deltaTime);
    const double step = static_cast<double>(fixedDeltaTime);
    // The 0.5 rounds to the nearest count, so a quotient just under 5 still allows 5 steps. A
    // timeScale above 1 can ask for more than this limit.
    const int maxSteps = std::max(1, static_cast<int>(maximumDeltaTime / fixedDeltaTime + 0.5f));
    int steps = 0;
    // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (_fixedAccumulator + 1e-9 >= step && steps < maxSteps) {
        _inFixedStep = true;
        _fixedTime += step;
        // Behaviours and physics tweens move things before the physics step sees them. Behaviours
        // created in the step are started before the next one.
        ForEachBehaviour(0, &Behaviour::OnPhysicsStep);
        _tweens->Update(fixedDeltaTime, fixedDeltaTime, UpdatePhase::Physics);
        if (_physics) {
            _physics->Step(fixedDeltaTime);
        }
        _inFixedStep = false;
        _fixedAccumulator -= step;
        ++steps;
        RunPendingStarts();
    }
    if (steps == maxSteps && _fixedAccumulator >= step) {
        _fixedAccumulator = 0.0; // too far behind: drop the rest rather than spiral
    }

    // Routines and tweens run between the two phases, so OnAfterFrame and the drawing after it see
    // where this frame's movement ended.
    ForEachBehaviour(1, &Behaviour::OnFrame);
    RunRoutines();
    _tweens->Update(_deltaTime, _unscaledDeltaTime, UpdatePhase::Frame);
    ForEachBehaviour(2, &Behaviour::OnAfterFrame);

    if (drawHook) {
        drawHook();
    }
    if (gizmoHook) {
        gizmoHook();
    }

    // Objects destroyed during the frame last until here, after drawing. Scene operations follow,
    // and the lists are closed up last because both of these leave holes.
    ProcessDestroyQueue();
    ProcessSceneOperations();
    CompactBehaviours();
    Input::Get().EndFrame();
    _inFrame = false;
}

void Engine::SendApplicationPause(bool paused) {
    // Handles are taken first because a callback may destroy or add behaviours. Being enabled
    // isn't required: a disabled behaviour on an active object is told too.
    std::vector<Ref<Behaviour>> targets(_behaviours.begin(), _behaviours.end());
    for (auto& ref : targets) {
        Behaviour* b = ref.Get();
        if (b && b->gameObject()->activeInHierarchy()) {
            b->OnApplicationPause(paused);
        }
    }
}

void Engine::Quit() {
    if (_quit) {
        return;
    }
    std::vector<Ref<Behaviour>> targets(_behaviours.begin(), _behaviours.end());
    for (auto& ref : targets) {
        Behaviour* b = ref.Get();
        if (b && b->gameObject()->activeInHierarchy()) {
            b->OnApplicationQuit();
        }
    }
    // Set after the quit callbacks and before the destruction; from now on Frame returns at once
    // and a second Quit does nothing.
    _quit = true;
    _inFrame = true; // destruction below must not re-enter the loop
    // Level scenes first, the surviving objects last.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        for (GameObject* root : (*it)->GetRootGameObjects()) {
            DestroyNow(root);
        }
        (*it)->Compact();
    }
    // Whatever the callbacks asked for during the teardown is dropped unrun, so no scene is loaded
    // and no behaviour started after the quit.
    _sceneOps.clear();
    _destroyQueue.clear();
    _pendingStart.clear();
    _tweens->KillAll();
    CompactBehaviours(true);
    _inFrame = false;
}

} // namespace eng
