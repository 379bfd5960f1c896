#pragma once
// Base of every manager that exists once. Instance finds the active one in the loaded scenes
// or creates it, marks it to survive scene loads, and caches it. Once the application quits
// or any T is destroyed, Instance yields null for good (for this run of the engine: a new
// Engine starts every singleton afresh, which is what a new process would do).
#include "engine/Engine.h"
#include "framework/MurnDebug.h"
#include "framework/MurnMonoBehaviour.h"
#include "framework/TypeName.h"

#include <mutex>
#include <string>

namespace Murn {

template <class T> class Singleton : public MurnMonoBehaviour {
public:
    ~Singleton() override { State().shuttingDown = true; }

    [[nodiscard]] static T* Instance() {
        auto& s = State();
        if (s.shuttingDown) {
            MurnDebug::Log("[Singleton] Instance '" + FullTypeName<T>() +
                           "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        eng::Engine* engine = eng::Engine::Current();
        if (!engine) {
            return nullptr;
        }
        T* instance = s.instance.Get();
        if (!instance) {
            instance = engine->FindObjectOfType<T>();
            if (!instance) {
                eng::GameObject* go = engine->CreateGameObject("");
                instance = go->AddComponent<T>(); // its OnCreate runs before the cache is set
                go->name = FullTypeName<T>() + " (Singleton)";
            }
            s.instance = instance;
            engine->DontDestroyOnLoad(instance->gameObject());
        }
        return instance;
    }

    void OnApplicationQuit() override { State().shuttingDown = true; }

    // For tests: whether Instance has resolved or shut down in this run.
    [[nodiscard]] static bool IsShutDown() { return State().shuttingDown; }

private:
    struct StaticState {
        uint64_t epoch = 0;
        bool shuttingDown = false;
        eng::Ref<T> instance;
        std::recursive_mutex lock;
    };
    static StaticState& State() {
        static StaticState state;
        if (state.epoch != eng::Engine::Epoch()) {
            state.epoch = eng::Engine::Epoch();
            state.shuttingDown = false;
            state.instance = nullptr;
        }
        return state;
    }
};

} // namespace Murn
