#pragma once
// The engine: objects and scenes, the frame loop, time, routines, tweens and the hooks that
// physics and drawing plug into. One Engine exists per game run (tests make one each); game
// code reaches it through Engine::Current() and the Time facade.
//
// Frame order (Frame()):
//   1. time advances (scaled by timeScale, capped by maximumDeltaTime);
//   2. pending OnStart calls;
//   3. fixed steps of fixedDeltaTime while the accumulator allows (at most
//      maximumDeltaTime worth per frame): OnPhysicsStep, physics-phase tweens, the physics
//      world's step and its trigger callbacks, then pending OnStart calls again;
//   4. OnFrame; routines; frame-phase tweens; OnAfterFrame;
//   5. the draw hook (windowed only);
//   6. deferred destruction (OnDisable, OnDestroy, then the memory goes);
//   7. scene loads and unloads requested during the frame, in request order; objects of a
//      loaded scene get OnCreate/OnEnable now and OnStart before their first step.
// No list is mutated while it is walked: additions wait for the next walk, removals leave a
// hole that is closed after the frame.
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class TweenManager;
class Audio;

// Physics plugs in here (the engine layer's Bullet world); kept abstract so the loop does not
// depend on it.
class PhysicsHook {
public:
    virtual ~PhysicsHook() = default;
    // Steps the world by dt and delivers the trigger callbacks of the step.
    virtual void Step(float dt) = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
public:
    [[nodiscard]] bool isDone() const { return _done; }
    std::function<void()> completed;

private:
    friend class Engine;
    bool _done = false;
};

class Engine {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    [[nodiscard]] static Engine* Current() { return s_current; }
    // Changes every time an Engine is made: per-run static state (singletons) keys on it.
    [[nodiscard]] static uint64_t Epoch() { return s_epoch; }

    // ---- time
    float timeScale = 1.0f;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    float maximumDeltaTime = 0.1f; // cap of one frame's step and of physics catch-up
    int targetFrameRate = -1;
    [[nodiscard]] float deltaTime() const {
        return _inFixedStep ? fixedDeltaTime * (timeScale > 0 ? 1.0f : 0.0f) : _deltaTime;
    }
    [[nodiscard]] float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    [[nodiscard]] double time() const { return _time; }
    [[nodiscard]] double unscaledTime() const { return _unscaledTime; }
    [[nodiscard]] double fixedTime() const { return _fixedTime; }
    [[nodiscard]] int64_t frameCount() const { return _frameCount; }
    [[nodiscard]] bool inFixedStep() const { return _inFixedStep; }

    // ---- objects
    // A new active object in the parent's scene, or in the active scene without a parent.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    GameObject* CreateGameObjectIn(const std::string& name, Scene& scene);
    // Objects made by a content loader: their components' OnCreate/OnEnable wait for
    // FinishBuild, so every field can be set first.
    GameObject* CreateGameObjectForBuild(const std::string& name, Scene& scene);
    void FinishBuild(const std::vector<GameObject*>& built);
    // Deferred to the end of the frame. Destroying a game object destroys its children.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    template <class T> [[nodiscard]] T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachLoadedObject([&](GameObject* go) {
            if (go->IsDestroyRequested()) {
                return true;
            }
            for (const auto& c : go->components()) {
                if (T* t = Matching<T>(c.get()); t && go->activeInHierarchy()) {
                    found = t;
                    return false;
                }
            }
            return true;
        });
        return found;
    }
    // Active objects (and enabled behaviours) of a type, scenes in load order.
    template <class T> [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachLoadedObject([&](GameObject* go) {
            if (go->IsDestroyRequested()) {
                return true;
            }
            bool active = false, known = false; // the hierarchy walk only for objects that match
            for (const auto& c : go->components()) {
                if (T* t = Matching<T>(c.get())) {
                    if (!known) {
                        active = go->activeInHierarchy();
                        known = true;
                    }
                    if (active) {
                        found.push_back(t);
                    }
                }
            }
            return true;
        });
        return found;
    }
    // Walks scenes in load order (the "DontDestroyOnLoad" scene first), objects in creation
    // order; fn returns false to stop.
    void ForEachLoadedObject(const std::function<bool(GameObject*)>& fn) const;

    // ---- scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    void SetBuildOrder(std::vector<std::string> names);
    [[nodiscard]] const std::vector<std::string>& buildOrder() const { return _buildOrder; }
    [[nodiscard]] bool HasScene(const std::string& name) const { return _sceneBuilders.count(name) != 0; }
    // Loads at the end of the current frame (at once when called between frames).
    std::shared_ptr<AsyncOperation> LoadSceneAdditive(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    [[nodiscard]] Scene* GetSceneByName(const std::string& name) const;
    [[nodiscard]] Scene* activeScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    [[nodiscard]] Scene& dontDestroyOnLoadScene() { return *_ddolScene; }
    [[nodiscard]] std::vector<Scene*> loadedScenes() const;
    // Changes whenever a scene is loaded or unloaded: a watcher of the scene list compares it
    // instead of the list each frame.
    [[nodiscard]] uint64_t sceneListVersion() const { return _sceneListVersion; }

    // ---- loop
    void Frame(float realDeltaSeconds);
    // Delivers OnApplicationPause to every active behaviour.
    void SendApplicationPause(bool paused);
    // Delivers OnApplicationQuit, then disables and destroys everything (OnDisable/OnDestroy).
    void Quit();
    [[nodiscard]] bool hasQuit() const { return _quit; }
    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool quitRequested() const { return _quitRequested; }

    // ---- routines (used through Behaviour::StartRoutine)
    RoutineHandle StartRoutine(Behaviour& host, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines(const Behaviour& host);
    [[nodiscard]] std::size_t activeRoutineCount() const;

    // ---- hooks
    [[nodiscard]] TweenManager& tweens() { return *_tweens; }
    // The run's audio: silent and recording until the app gives it an output.
    [[nodiscard]] Audio& audio() { return *_audio; }
    void SetPhysics(PhysicsHook* physics) { _physics = physics; }
    [[nodiscard]] PhysicsHook* physics() const { return _physics; }
    std::function<void()> drawHook;
    std::function<void()> gizmoHook; // called after the draw hook when debug drawing is on
    // Called when a component is activated, deactivated or destroyed (physics listens).
    std::function<void(Component&, bool active)> componentActivityHook;
    std::function<void(GameObject&)> layerChangedHook;

    [[nodiscard]] std::size_t behaviourCount() const;

private:
    // The component as a T when it is one that the searches above report: not on its way out,
    // and enabled when it is a behaviour.
    template <class T> [[nodiscard]] static T* Matching(Component* c) {
        auto* t = dynamic_cast<T*>(c);
        if (!t || c->IsDestroyRequested()) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (!t->enabled()) {
                return nullptr;
            }
        }
        return t;
    }

    friend class GameObject;
    friend class Behaviour;

    void RunPendingStarts();
    void ForEachBehaviour(int list, void (Behaviour::*phase)());
    void ProcessDestroyQueue();
    void ProcessSceneOperations();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void DestroyHierarchyCallbacks(GameObject* object);
    // Closes the holes of the phase lists; the list of every behaviour once holes are an eighth
    // of it, or `now`.
    void CompactBehaviours(bool now = false);
    void RunRoutines();
    void ResumeRoutine(std::size_t index);
    void DoLoadScene(const std::string& name, int buildIndex, const std::shared_ptr<AsyncOperation>& op);
    void DoUnloadScene(const std::string& name, const std::shared_ptr<AsyncOperation>& op);

    // Behaviour bookkeeping (called by GameObject/Behaviour).
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void SetTakesPart(Behaviour* b, int list, bool value);
    [[nodiscard]] bool TakesPart(const Behaviour* b, int list) const;
    [[nodiscard]] static uint8_t Live(const Behaviour* b) { return b->_enabledState && b->_started ? 1 : 0; }
    // Brings the live flags up to date after the behaviour's enabled or started state changed.
    void RefreshLive(const Behaviour* b);
    void QueueStart(Behaviour* b);
    void CallCreate(Behaviour* b);
    void CallEnable(Behaviour* b);
    void CallDisable(Behaviour* b);

    static inline Engine* s_current = nullptr;
    static inline uint64_t s_epoch = 0;

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _inFrame = false;
    bool _quit = false;
    bool _quitRequested = false;

    std::vector<Behaviour*> _behaviours; // every created behaviour, in creation order
    uint64_t _sceneListVersion = 0;
    std::vector<Behaviour*> _phaseLists[3]; // those taking part in physics, frame, after-frame
    std::vector<uint8_t> _phaseLive[3];     // beside each list: enabled and started, so the walk calls it
    std::size_t _behaviourHoles = 0;        // behaviours gone since the list was closed up
    bool _phaseListHasHoles[3] = {false, false, false}; // one left a phase (SetTakesPart)
    std::vector<Ref<Behaviour>> _pendingStart;
    std::vector<Ref<Object>> _destroyQueue;

    struct SceneOp {
        enum class Kind { Load, Unload } kind;
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<SceneOp> _sceneOps;
    std::map<std::string, SceneBuilder> _sceneBuilders;
    std::vector<std::string> _buildOrder;
    std::vector<std::unique_ptr<Scene>> _scenes; // [0] is DontDestroyOnLoad
    Scene* _ddolScene = nullptr;
    Scene* _activeScene = nullptr;

    struct RoutineEntry {
        uint64_t id;
        Ref<Behaviour> host;
        Routine::Handle handle;
        bool stopped = false;
    };
    std::vector<RoutineEntry> _routines;
    uint64_t _nextRoutineId = 1;

    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Audio> _audio;
    PhysicsHook* _physics = nullptr;
};

// Static time facade for game code, reading the current engine.
struct Time {
    [[nodiscard]] static float deltaTime() { return Engine::Current()->deltaTime(); }
    [[nodiscard]] static float unscaledDeltaTime() { return Engine::Current()->unscaledDeltaTime(); }
    [[nodiscard]] static float fixedDeltaTime() { return Engine::Current()->fixedDeltaTime; }
    [[nodiscard]] static double time() { return Engine::Current()->time(); }
    [[nodiscard]] static double unscaledTime() { return Engine::Current()->unscaledTime(); }
    [[nodiscard]] static int64_t frameCount() { return Engine::Current()->frameCount(); }
    [[nodiscard]] static float timeScale() { return Engine::Current()->timeScale; }
    static void SetTimeScale(float scale) { Engine::Current()->timeScale = scale; }
};

} // namespace eng
