/*
 * Registers each level component type under its name, with a reader lambda for the two types that
 * take fields from the content.
 */
#include "levels/LevelsContent.h"

#include "core/Setting.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "gameplay/LevelKey.h"
#include "gameplay/LevelKeyPiece.h"
#include "gameplay/LevelKeySpawnPose.h"
#include "gameplay/NextLevelTargetPos.h"
#include "levels/CostFinder.h"
#include "levels/LevelManager.h"

void RegisterLevelComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<LevelManager>("LevelManager", [](LevelManager& c, eng::FieldReader& r) {
        r.RequiredAssetReference("levelList", c.levelList);
        // When set, LoadLevel only calls LevelLoadComplete and UnLoadLevel returns at once, so the
        // manager neither loads nor unloads a scene.
        r.OptionalField("isTest", c.isTest);
    });
    registry.RegisterComponent<LevelKeySpawnPose>("LevelKeySpawnPose");
    registry.RegisterComponent<CostFinder>("CostFinder");
    registry.RegisterComponent<LevelKey>("LevelKey", [](LevelKey& c, eng::FieldReader& r) {
        r.ComponentReference("levelKeyPieces", c.levelKeyPieces);
    });
    registry.RegisterComponent<LevelKeyPiece>("LevelKeyPiece");
    registry.RegisterComponent<NextLevelTargetPos>("NextLevelTargetPos");
}
