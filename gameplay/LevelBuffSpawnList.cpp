/*
 * Gathers the Eatables under every root of the object's scene and keeps those carrying a pop-up
 * type. The result list is emptied first, so repeated calls do not pile up duplicates, and without
 * a scene it stays empty.
 */
#include "gameplay/LevelBuffSpawnList.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

void LevelBuffSpawnList::FindSpawn() {
    findAllSceneBuffs.clear();
    const eng::Scene* scene = gameObject()->scene();
    if (!scene) {
        return;
    }
    std::vector<Eatable*> eatables;
    for (const eng::GameObject* root : scene->GetRootGameObjects()) {
        root->GetComponentsInChildren<Eatable>(eatables, true);
    }
    for (Eatable* eatable : eatables) {
        if (eatable->popUpType != PopUpType::None) {
            findAllSceneBuffs.emplace_back(eatable);
        }
    }
}
