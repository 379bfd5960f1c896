#include "gameplay/GameplayContent.h"

#include <array>

#include "core/CoreContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "gameplay/Eatable.h"
#include "gameplay/LevelBuffSpawnList.h"

namespace {
constexpr std::array<eng::EnumName<PopUpType>, 3> kPopUpTypes{{
    {"None", PopUpType::None},
    {"Capacity", PopUpType::Capacity},
    {"Radius", PopUpType::Radius},
}};
}  // namespace

void RegisterGameplayComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<Eatable>("Eatable", [](Eatable& c, eng::FieldReader& r) {
        r.Field("money", c.money);
        r.Field("minRadius", c.minRadius);
        r.OptionalField("color", c.color);
        r.OptionalField("popUpType", c.popUpType, std::span<const eng::EnumName<PopUpType>>(kPopUpTypes));
        r.OptionalField("sleepAtStart", c.sleepAtStart);
        r.OptionalField("bound", c.bound);
    });
    registry.RegisterComponent<LevelBuffSpawnList>("LevelBuffSpawnList", [](LevelBuffSpawnList& c, eng::FieldReader& r) {
        r.ComponentReference("spawnBuffEatables", c.spawnBuffEatables);
    });
}
