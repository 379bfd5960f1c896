#include "levels/LevelManager.h"

#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "gameplay/Eatable.h"
#include "gameplay/LevelBuffSpawnList.h"
#include "gameplay/LevelKeySpawnPose.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace {
// The gameplay layer's way to the loaded level, installed wherever the loader is linked in.
[[maybe_unused]] const bool kStockInstalled = [] {
    LevelStock::Find = []() -> LevelStock* { return LevelManager::Instance(); };
    return true;
}();
} // namespace

void LevelManager::OnEnable() {
    GameManager::GameInitEvent.Add(this, &LevelManager::LoadLevel);
    GameManager::LevelEndEvent.Add(this, &LevelManager::UnLoadLevel);
    _lastLevel.clear();
    // A copy taken on enable: scene choice works from it, while GetLevelCount reads the asset's
    // own list.
    _levels = levelList ? levelList->levelList : std::vector<std::string>{};
}

void LevelManager::OnDisable() {
    GameManager::GameInitEvent.Remove(this, &LevelManager::LoadLevel);
    GameManager::LevelEndEvent.Remove(this, &LevelManager::UnLoadLevel);
}

int LevelManager::GetLevelCount() const {
    return levelList ? static_cast<int>(levelList->levelList.size()) : 0;
}

int LevelManager::GetLevelIndex() const {
    const int n = static_cast<int>(_levels.size());
    // Levels count from 1: with 5 scenes, level 5 gives index 4 and level 6 wraps to 0.
    return n == 0 ? 0 : (GameManager::CurrentLevel - 1) % n;
}

BigMoney LevelManager::LoopScale(const BigMoney& factor, int64_t loops) {
    // Each loop multiplies by the same factor and keeps three leading digits, so the next
    // significand and the power gained depend only on the significand before: within a thousand
    // loops the significands repeat, and every whole repeat after that adds the same power. The
    // repeats are skipped, the rest multiplied as before: the result is the loop's, bit for bit.
    BigMoney m(1, 0);
    std::unordered_map<int32_t, std::pair<int64_t, int64_t>> seen; // significand -> (loop, power)
    for (int64_t i = 0; i < loops; ++i) {
        const auto [first, isNew] = seen.try_emplace(m.significant, i, m.power);
        if (!isNew) {
            const int64_t period = i - first->second.first;
            const int64_t gain = static_cast<int64_t>(m.power) - first->second.second;
            const int64_t repeats = (loops - i) / period;
            const int64_t power = static_cast<int64_t>(m.power) + repeats * gain;
            if (power > std::numeric_limits<int32_t>::max() || power < std::numeric_limits<int32_t>::min()) {
                throw std::overflow_error("BigMoney multiplication: power " + std::to_string(power) +
                                          " does not fit 32 bits");
            }
            m.power = static_cast<int32_t>(power);
            for (i += repeats * period; i < loops; ++i) {
                m = m * factor;
            }
            return m;
        }
        m = m * factor;
    }
    return m;
}

BigMoney LevelManager::ComputeLevelMinMoney(int currentLevel, int sceneCount) {
    const Setting& s = *Setting::Instance;
    const int index = (currentLevel - 1) % sceneCount;
    const int loops = (currentLevel - 1) / sceneCount;
    const BigMoney& base = s.levelMinMoneys[static_cast<std::size_t>(index)];
    if (loops == 0) {
        return base;
    }
    return LoopScale(static_cast<float>(s.lastLoopMultiplier) * s.levelMinMoneys.back(), loops) * base;
}

void LevelManager::LoadLevel() {
    if (isTest) {
        LevelLoadComplete();
        return;
    }
    const int n = static_cast<int>(_levels.size());
    const int index = GetLevelIndex();
    levelMinMoney = ComputeLevelMinMoney(GameManager::CurrentLevel, n);
    _lastLevel = _levels[static_cast<std::size_t>(index)];
    eng::Engine::Current()->LoadSceneAdditive(_lastLevel);
    LevelLoadComplete(); // at once: the scene's objects come after
    levelKeySpawned = false;
}

void LevelManager::UnLoadLevel() {
    if (isTest) {
        return;
    }
    // The unload must come first, because LoadLevel overwrites _lastLevel with the name of the
    // scene it loads. The level reloaded is whichever one CurrentLevel names at this moment.
    eng::Engine::Current()->UnloadSceneAsync(_lastLevel);
    LoadLevel();
}

void LevelManager::LevelLoadComplete() {
    GameManager::OnLevelLoad();
}

void LevelManager::AfterLevelLoad() {
    eng::Engine* engine = eng::Engine::Current();
    std::vector<Eatable*> found = engine->FindObjectsOfType<Eatable>();
    levelEatableCount = static_cast<int32_t>(found.size());
    // Ascending size; equal sizes keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const Eatable* a, const Eatable* b) { return a->OrderSize() < b->OrderSize(); });
    levelEatables.clear();
    for (Eatable* e : found) {
        levelEatables.emplace_back(e->gameObject());
    }

    LevelBuffSpawnList* buffs = engine->FindObjectOfType<LevelBuffSpawnList>();
    if (!buffs) {
        return;
    }
    auto& list = buffs->spawnBuffEatables;
    const int c = static_cast<int>(list.size());
    // A negative remote count would trim more than the list holds: it counts as none.
    const int b = std::max(0, RemoteManager::BoostCountPerLevel);
    Log("Booster count on level =" + std::to_string(c) + " / Max booster count:" + std::to_string(b) +
        " / Deactivated count = " + std::to_string(c - b));
    for (int i = 0; i < c - b; ++i) {
        if (Eatable* e = list.back().Get()) {
            e->popUpType = PopUpType::None;
        }
        list.pop_back();
    }
}

void LevelManager::SpawnKey() {
    LevelKeySpawnPose* pose = eng::Engine::Current()->FindObjectOfType<LevelKeySpawnPose>();
    const eng::ContentLibrary* content = eng::ContentLibrary::Current();
    if (pose && content) {
        // Under the level's own root, so the key goes with the level scene.
        eng::Instantiate(content->GetTemplate(Setting::Instance->levelKeyPrefab), pose->transform().root(),
                         pose->transform().position(), glm::quat(1, 0, 0, 0));
    }
    LevelManager::Instance()->levelKeySpawned = true;
}

float LevelManager::GetMinRadiusNeeded() const {
    if (levelEatables.empty()) {
        return 0.0f;
    }
    const eng::GameObject* first = levelEatables.front().Get();
    const Eatable* e = first ? first->GetComponent<Eatable>() : nullptr;
    // A front entry whose object is gone, or has no Eatable, gives 0 just as an empty list does.
    const float size = e ? e->OrderSize() : 0.0f;
    Log(std::to_string(size) + " Min size");
    return size;
}
