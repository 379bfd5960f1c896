/*
 * Makes the two money pools under this object's transform when enabled and resets them whenever
 * LevelEndEvent is raised, a subscription that lasts from OnEnable to OnDisable.
 */
#include "core/PoolManager.h"

#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/content/ContentLibrary.h"

void PoolManager::OnEnable() {
    const eng::ContentLibrary& content = *eng::ContentLibrary::Current();
    const Setting& s = *Setting::Instance;
    // A second enable finds the pools made by the first: the registry logs and keeps them.
    const eng::Template& money = content.GetTemplate(s.moneyPrefab);
    const eng::Template& text = content.GetTemplate(s.moneyTextPrefab);
    // A null result leaves the pointer from the earlier enable in place, so OnLevelComplete can
    // still reset that pool.
    if (Murn::Pool* p = Murn::PrefabPoolSystem::CreatePool(money, 100, 500, &transform())) {
        moneyPool = p;
    }
    if (Murn::Pool* p = Murn::PrefabPoolSystem::CreatePool(text, 100, 500, &transform())) {
        moneyTextPool = p;
    }
    GameManager::LevelEndEvent.Add(this, &PoolManager::OnLevelComplete);
}

void PoolManager::OnDisable() {
    GameManager::LevelEndEvent.Remove(this, &PoolManager::OnLevelComplete);
}

void PoolManager::OnLevelComplete() {
    if (moneyPool) {
        Murn::PrefabPoolSystem::ResetPool(*moneyPool);
    }
    if (moneyTextPool) {
        Murn::PrefabPoolSystem::ResetPool(*moneyTextPool);
    }
}
