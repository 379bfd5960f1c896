#pragma once
// Reusable instances of object templates. One pool per template pre-creates inactive copies,
// hands them out, takes them back and grows on demand; once more than outOfPoolLimit copies
// are out it recycles the oldest one instead of growing. The registry of pools is created on
// first use and lives until the application quits.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Template;
}

namespace Murn {

struct Pool {
    Pool(const eng::Template* prefabTemplate, eng::Transform* parentTransform, int limit)
        : prefab(prefabTemplate), parent(parentTransform), outOfPoolLimit(limit) {}

    std::deque<eng::Ref<eng::GameObject>> queue;      // idle, inactive instances
    std::vector<eng::Ref<eng::GameObject>> outOfPool; // handed out, oldest first
    const eng::Template* prefab;
    eng::Ref<eng::Transform> parent;
    int outOfPoolLimit;

    [[nodiscard]] int inPoolCount() const { return static_cast<int>(queue.size()); }
};

class PrefabPoolSystem : public eng::Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "PrefabPoolSystem"; }

    static inline eng::Ref<eng::Transform> PoolHolder;
    [[nodiscard]] static bool Initialized() { return State().initialized; }
    // The registry; creates it (and its "Pool System" holder object) on first use.
    static std::vector<std::unique_ptr<Pool>>& Pools();

    // Null, with the log line "Pool of the prefab: NAME exists!", when the template has a pool.
    static Pool* CreatePool(const eng::Template& prefab, int spawnCount, int outOfPoolLimit,
                            eng::Transform* parent);
    [[nodiscard]] static bool PoolExists(const eng::Template& prefab);
    [[nodiscard]] static Pool* FindPool(const eng::Template& prefab);
    static void CreatePrefabInPool(const eng::Template& prefab, int times);
    static void CreatePrefabInPool(Pool& pool, int times);
    static eng::GameObject* GetObject(const eng::Template& prefab);
    static eng::GameObject* GetObject(const eng::Template& prefab, const glm::vec3& position,
                                      const glm::quat& rotation);
    static eng::GameObject* GetObject(Pool& pool);
    static void Disable(const eng::Template& prefab, eng::GameObject* instance);
    static void Disable(Pool& pool, eng::GameObject* toAdd);
    // Returns toAdd to whichever pool has it out; nothing happens when none has.
    static void Disable(eng::GameObject* toAdd);
    static void ResetPool(const eng::Template& prefab);
    static void ResetPool(Pool& pool);

    void OnApplicationQuit() override;

private:
    struct StaticState {
        uint64_t epoch = 0;
        bool initialized = false;
        bool exists = false;
        std::vector<std::unique_ptr<Pool>> pools;
    };
    static StaticState& State();
    static Pool& RequirePool(const eng::Template& prefab);
};

// Facade over the registry that refuses to work before something created the registry.
class PoolExtension {
public:
    static Pool* CreatePool(const eng::Template& prefab, int spawnCount, int outOfPoolLimit,
                            eng::Transform* parent);
    static eng::GameObject* GetFromPool(const eng::Template& prefab);
    static eng::GameObject* GetFromPool(const eng::Template& prefab, const glm::vec3& position,
                                        const glm::quat& rotation);
    static void Disable(const eng::Template& prefab, eng::GameObject* instance);
    static void Disable(eng::GameObject* instance);
    static void ResetPool(const eng::Template& prefab);
    static bool PoolExists(const eng::Template& prefab);
    static void CreateMoreInstancesInPool(const eng::Template& prefab, int times);

private:
    static bool Check();
};

} // namespace Murn
