/*
 * Reuses template instances instead of creating one for each request. A Pool keeps idle instances
 * in queue and handed-out ones in outOfPool; GetObject moves an instance from the first list to
 * the second, and Return moves it back. The pools live in static state that Pools() sets up on
 * first use, together with a root object in the scene. CreatePool has to run for a template before
 * instances are requested. PoolExtension forwards to the same functions, but only once the system
 * reports itself initialised.
 */
#include "framework/PrefabPoolSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/Template.h"

#include <algorithm>
#include <cassert>

namespace Murn {

namespace {

// A dead entry yields null, so a null go could match one; both Disable overloads that ask here
// reject null first.
template <class C> bool Holds(const C& list, const eng::GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const auto& r) { return r.Get() == go; });
}

// Erasing in place keeps the remaining order, which GetObject relies on to find the oldest
// instance at the front.
void Forget(std::vector<eng::Ref<eng::GameObject>>& list, const eng::GameObject* go) {
    auto it = std::find_if(list.begin(), list.end(), [go](const auto& r) { return r.Get() == go; });
    if (it != list.end()) {
        list.erase(it);
    }
}

// Instances destroyed by someone else (with a scene that held them) drop out of the lists.
void DropDead(Pool& pool) {
    std::erase_if(pool.queue, [](const auto& r) { return !r; });
    std::erase_if(pool.outOfPool, [](const auto& r) { return !r; });
}

// Takes an instance back whether it was handed out or newly made; for a new one Forget simply
// finds nothing. If the pool's parent is gone, the instance keeps its current parent.
void Return(Pool& pool, eng::GameObject* go) {
    go->SetActive(false);
    if (eng::Transform* parent = pool.parent.Get()) {
        go->transform().SetParent(parent, true);
    }
    // Joining at the back means instances are reused in the order they came back.
    pool.queue.emplace_back(go);
    Forget(pool.outOfPool, go);
}

} // namespace

PrefabPoolSystem::StaticState& PrefabPoolSystem::State() {
    static StaticState state;
    // A changed epoch discards the pools, whose entries belong to the earlier one. PoolHolder lies
    // outside StaticState, so it has to be cleared separately.
    if (state.epoch != eng::Engine::Epoch()) {
        state = StaticState{};
        state.epoch = eng::Engine::Epoch();
        PoolHolder = nullptr;
    }
    return state;
}

std::vector<std::unique_ptr<Pool>>& PrefabPoolSystem::Pools() {
    auto& s = State();
    // Whichever call needs the pools first builds the root object; after OnApplicationQuit clears
    // exists, the next call would build a new one.
    if (!s.exists) {
        eng::GameObject* holder = eng::Engine::Current()->CreateGameObject("Pool System");
        PoolHolder = &holder->transform();
        holder->AddComponent<PrefabPoolSystem>();
        s.pools.clear();
        s.exists = true;
        s.initialized = true;
    }
    return s.pools;
}

void PrefabPoolSystem::OnApplicationQuit() {
    auto& s = State();
    s.pools.clear();
    s.exists = false;
}

Pool* PrefabPoolSystem::FindPool(const eng::Template& prefab) {
    for (auto& pool : Pools()) {
        // Templates are matched by address, not by name or content, so the same Template object
        // must be passed every time and must outlive its pool.
        if (pool->prefab == &prefab) {
            return pool.get();
        }
    }
    return nullptr;
}

bool PrefabPoolSystem::PoolExists(const eng::Template& prefab) {
    return FindPool(prefab) != nullptr;
}

Pool& PrefabPoolSystem::RequirePool(const eng::Template& prefab) {
    Pool* pool = FindPool(prefab);
    // The game creates every pool before it uses it; a missing one is a programming error.
    assert(pool && "no pool for this template");
    return *pool;
}

Pool* PrefabPoolSystem::CreatePool(const eng::Template& prefab, int spawnCount, int outOfPoolLimit,
                                   eng::Transform* parent) {
    // This lookup also goes through Pools(), which ensures that the root exists before PoolHolder
    // is read below. A duplicate request gets null, not the existing pool.
    if (PoolExists(prefab)) {
        eng::Log::Info("Pool of the prefab: " + prefab.name() + " exists!");
        return nullptr;
    }
    // A negative limit would try to recycle from an empty list: no limit below zero.
    outOfPoolLimit = std::max(0, outOfPoolLimit);
    if (!parent) {
        eng::GameObject* holder = eng::Engine::Current()->CreateGameObject(prefab.name() + " pool holder*");
        if (eng::Transform* poolHolder = PoolHolder.Get()) {
            holder->transform().SetParent(poolHolder, true);
        }
        parent = &holder->transform();
    }
    auto& pools = Pools();
    // Held by unique_ptr, so a Pool keeps its address when the vector grows and the returned
    // pointer stays valid until the pools are cleared.
    pools.push_back(std::make_unique<Pool>(&prefab, parent, outOfPoolLimit));
    Pool* pool = pools.back().get();
    CreatePrefabInPool(*pool, spawnCount);
    return pool;
}

void PrefabPoolSystem::CreatePrefabInPool(const eng::Template& prefab, int times) {
    CreatePrefabInPool(RequirePool(prefab), times);
}

void PrefabPoolSystem::CreatePrefabInPool(Pool& pool, int times) {
    for (int i = 0; i < times; ++i) {
        eng::GameObject* copy =
            eng::Instantiate(*pool.prefab, pool.parent.Get(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        // Sends the copy through the normal return path, so it starts inactive and queued.
        Disable(pool, copy);
    }
}

eng::GameObject* PrefabPoolSystem::GetObject(const eng::Template& prefab) {
    return GetObject(RequirePool(prefab));
}

eng::GameObject* PrefabPoolSystem::GetObject(const eng::Template& prefab, const glm::vec3& position,
                                             const glm::quat& rotation) {
    eng::GameObject* go = GetObject(prefab);
    // The instance is already active here, so code that runs during activation still sees its
    // previous placement.
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

eng::GameObject* PrefabPoolSystem::GetObject(Pool& pool) {
    // Has to come first: dead entries would count towards the limit below, or be taken from the
    // queue as null.
    DropDead(pool);
    if (pool.queue.empty()) {
        // The limit is compared before the new instance is added, so one more than the limit can
        // be out. With a limit of 2, requests at 0, 1 and 2 out create copies, and the fourth, at
        // 3 out, recycles the first.
        if (static_cast<int>(pool.outOfPool.size()) > pool.outOfPoolLimit) {
            Return(pool, pool.outOfPool.front().Get()); // recycle the oldest: its holder loses it
        } else {
            CreatePrefabInPool(pool, 1);
        }
    }
    eng::GameObject* go = pool.queue.front().Get();
    pool.queue.pop_front();
    go->SetActive(true);
    pool.outOfPool.emplace_back(go);
    return go;
}

void PrefabPoolSystem::Disable(const eng::Template& prefab, eng::GameObject* instance) {
    Disable(RequirePool(prefab), instance);
}

void PrefabPoolSystem::Disable(Pool& pool, eng::GameObject* toAdd) {
    // Queuing an instance twice would later hand it to two holders. One found in neither list is
    // accepted, which is how new copies enter.
    if (!toAdd || Holds(pool.queue, toAdd)) {
        return;
    }
    Return(pool, toAdd);
}

void PrefabPoolSystem::Disable(eng::GameObject* toAdd) {
    if (!toAdd) {
        return;
    }
    // Without a template, the owner is found by searching every pool's handed-out list. An object
    // that is in none of them is left as it is, still active.
    for (auto& pool : Pools()) {
        if (Holds(pool->outOfPool, toAdd)) {
            Return(*pool, toAdd);
            return;
        }
    }
}

void PrefabPoolSystem::ResetPool(const eng::Template& prefab) {
    ResetPool(RequirePool(prefab));
}

void PrefabPoolSystem::ResetPool(Pool& pool) {
    DropDead(pool);
    // Iterates over a copy because Disable erases from pool.outOfPool through Return. Going
    // backwards queues the newest first: A, B, C handed out in that order come back as C, B, A.
    const auto out = pool.outOfPool;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        if (eng::GameObject* go = it->Get()) {
            Disable(pool, go);
        }
    }
    pool.outOfPool.clear();
}

// ---- facade

bool PoolExtension::Check() {
    // The facade does not set the system up itself; until then its calls log an error and give
    // null, false or no effect.
    if (!PrefabPoolSystem::Initialized()) {
        eng::Log::Error("Prefab Pool System is not initialized. Please add the script to the scene.");
        return false;
    }
    return true;
}

Pool* PoolExtension::CreatePool(const eng::Template& prefab, int spawnCount, int outOfPoolLimit,
                                eng::Transform* parent) {
    // Null therefore means either an uninitialised system or a template that already has a pool.
    return Check() ? PrefabPoolSystem::CreatePool(prefab, spawnCount, outOfPoolLimit, parent) : nullptr;
}
eng::GameObject* PoolExtension::GetFromPool(const eng::Template& prefab) {
    return Check() ? PrefabPoolSystem::GetObject(prefab) : nullptr;
}
eng::GameObject* PoolExtension::GetFromPool(const eng::Template& prefab, const glm::vec3& position,
                                            const glm::quat& rotation) {
    return Check() ? PrefabPoolSystem::GetObject(prefab, position, rotation) : nullptr;
}
void PoolExtension::Disable(const eng::Template& prefab, eng::GameObject* instance) {
    if (Check()) {
        PrefabPoolSystem::Disable(prefab, instance);
    }
}
void PoolExtension::Disable(eng::GameObject* instance) {
    if (Check()) {
        PrefabPoolSystem::Disable(instance);
    }
}
void PoolExtension::ResetPool(const eng::Template& prefab) {
    if (Check()) {
        PrefabPoolSystem::ResetPool(prefab);
    }
}
bool PoolExtension::PoolExists(const eng::Template& prefab) {
    // False can also mean that the system is not initialised, in which case Check has logged an
    // error.
    return Check() && PrefabPoolSystem::PoolExists(prefab);
}
void PoolExtension::CreateMoreInstancesInPool(const eng::Template& prefab, int times) {
    if (Check()) {
        PrefabPoolSystem::CreatePrefabInPool(prefab, times);
    }
}

} // namespace Murn
