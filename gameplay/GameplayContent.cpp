/*
 * Ties gameplay component classes to their type names and, where a component has values to load,
 * to a small function that fills its members from a FieldReader. The functions capture nothing and
 * work on the component and reader handed to them, so components share no state through them. The
 * enum tables have static storage, which keeps the spans built over them valid whenever a function
 * runs. A component or field that is not named here stays out of the reach of content data.
 */
#include "gameplay/GameplayContent.h"

#include "core/CoreContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "gameplay/BridgeController.h"
#include "gameplay/BuffManager.h"
#include "gameplay/Eatable.h"
#include "gameplay/FloatingText.h"
#include "gameplay/FollowObject.h"
#include "gameplay/Follower.h"
#include "gameplay/ForceArea.h"
#include "gameplay/Grinder.h"
#include "gameplay/GrinderPopUp.h"
#include "gameplay/HoleController.h"
#include "gameplay/HoleMovement.h"
#include "gameplay/IndicatorComponent.h"
#include "gameplay/LastObjectsPointer.h"
#include "gameplay/LevelBuffSpawnList.h"
#include "gameplay/LightController.h"
#include "gameplay/Money.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/PaintContent.h"
#include "gameplay/ParticleBurst.h"
#include "gameplay/PathListContainer.h"
#include "gameplay/PlayerIndicator.h"
#include "gameplay/PopUpItem.h"
#include "gameplay/RotationComponent.h"
#include "gameplay/SeeThrough.h"
#include "gameplay/StreetContent.h"

#include <array>
#include <string>
#include <utility>

namespace {
// The spellings of PopUpType in data, shared by Eatable and PopUpItem. A new enumerator needs a
// row here before data can use it.
constexpr std::array<eng::EnumName<PopUpType>, 3> kPopUpTypes{{
    {"None", PopUpType::None},
    {"Capacity", PopUpType::Capacity},
    {"Radius", PopUpType::Radius},
}};
// The strings belong to the data: renaming an enumerator in code must leave them alone, or content
// already written no longer matches.
constexpr std::array<eng::EnumName<FollowObject::UpdateType>, 3> kUpdateTypes{{
    {"EveryFrame", FollowObject::UpdateType::EveryFrame},
    {"EveryPhysicsStep", FollowObject::UpdateType::EveryPhysicsStep},
    {"AfterAllUpdates", FollowObject::UpdateType::AfterAllUpdates},
}};
// The array size is spelled out. A fourth row without raising it does not compile, while a size
// larger than the number of rows adds an empty row.
constexpr std::array<eng::EnumName<FollowObject::MovementType>, 3> kMovementTypes{{
    {"Lerp", FollowObject::MovementType::Lerp},
    {"MoveTowards", FollowObject::MovementType::MoveTowards},
    {"Instant", FollowObject::MovementType::Instant},
}};
} // namespace

void RegisterGameplayComponents(eng::ComponentRegistry& registry) {
    // Keep the registered string equal to the class's TypeName(), as Follower, ForceArea, Grinder
    // and GrinderPopUp have it.
    registry.RegisterComponent<Eatable>("Eatable", [](Eatable& c, eng::FieldReader& r) {
        r.Field("money", c.money);
        // HoleController holds this against layerChangeDistance() to decide whether the object may
        // fall in.
        r.Field("minRadius", c.minRadius);
        r.OptionalField("color", c.color);
        // The table goes in as an explicitly typed span, because template deduction does not look
        // through the conversion from std::array.
        r.OptionalField("popUpType", c.popUpType, std::span<const eng::EnumName<PopUpType>>(kPopUpTypes));
        r.OptionalField("sleepAtStart", c.sleepAtStart);
        r.OptionalField("bound", c.bound);
    });
    registry.AllowCopies<Eatable>("Eatable");
    registry.RegisterComponent<LevelBuffSpawnList>(
        "LevelBuffSpawnList", [](LevelBuffSpawnList& c, eng::FieldReader& r) {
            r.ComponentReference("spawnBuffEatables", c.spawnBuffEatables);
        });
    registry.RegisterComponent<BuffManager>("BuffManager");
    registry.RegisterComponent<PopUpItem>("PopUpItem", [](PopUpItem& c, eng::FieldReader& r) {
        r.Field("popUpType", c.popUpType, std::span<const eng::EnumName<PopUpType>>(kPopUpTypes));
    });
    // HoleController reads these references through Get() and copes with null, so an unset part is
    // skipped. For the three indicators that test sits in GameplayHooks.
    registry.RegisterComponent<HoleController>("HoleController", [](HoleController& c, eng::FieldReader& r) {
        r.ComponentReference("disk", c.disk);
        r.ComponentReference("water", c.water);
        r.ComponentReference("parent", c.parent);
        r.ComponentReference("rim", c.rim);
        r.ComponentReference("lip", c.lip);
        r.ComponentReference("pop", c.pop);
        // The doors, the sign and the arrows are moved or switched as whole objects, hence object
        // references; the others name the component that is used.
        r.ObjectReference("leftDoor", c.leftDoor);
        r.ObjectReference("rightDoor", c.rightDoor);
        r.ObjectReference("fullParent", c.fullParent);
        r.ComponentReference("holeMovement", c.holeMovement);
        r.ObjectReference("upgradeIndicator", c.upgradeIndicator);
        r.ObjectReference("moneyIndicator", c.moneyIndicator);
        r.ObjectReference("keyIndicator", c.keyIndicator);
    });
    registry.RegisterComponent<HoleMovement>("HoleMovement", [](HoleMovement& c, eng::FieldReader& r) {
        r.ComponentReference("holeController", c.holeController);
    });
    registry.RegisterComponent<SeeThrough>("SeeThrough", [](SeeThrough& c, eng::FieldReader& r) {
        r.OptionalField("alpha", c.alpha);
        r.OptionalField("fadeTime", c.fadeTime);
        r.OptionalField("minHeight", c.minHeight);
    });
    // No reader function: the area finds its hole itself in OnEnable.
    registry.RegisterComponent<ForceArea>("ForceArea");
    registry.RegisterComponent<Grinder>("Grinder", [](Grinder& c, eng::FieldReader& r) {
        // The end of the arc in HoleController::Release; when unset, the arc ends at the grinder's
        // own position.
        r.ComponentReference("releasePoint", c.releasePoint);
        r.ComponentReference("particleSystem", c.particleSystem);
        r.ComponentReference("gridStartPoint", c.gridStartPoint);
        // Grinder::OnEnable sizes its slot vector from the product of the three dimensions. They
        // must hold their final values by then, as a later change does not resize it.
        r.Field("rowLength", c.rowLength);
        r.Field("columnLength", c.columnLength);
        r.Field("maxHeight", c.maxHeight);
        r.Field("distanceBetweenColumn", c.distanceBetweenColumn);
        r.Field("distanceBetweenRow", c.distanceBetweenRow);
        r.Field("distanceBetweenHeight", c.distanceBetweenHeight);
        r.ComponentReference("grinderPopUp", c.grinderPopUp);
        // New money appears at animPoint0 and passes through animPoint1. Without the first it
        // starts at the grinder; without the second it waits at its start before flying on.
        r.ComponentReference("animPoint0", c.animPoint0);
        r.ComponentReference("animPoint1", c.animPoint1);
        // 999 is the "no free slot" answer, so the grid must stay below it in every dimension.
        for (auto [field, n] :
             {std::pair{"rowLength", &c.rowLength}, std::pair{"columnLength", &c.columnLength},
              std::pair{"maxHeight", &c.maxHeight}}) {
            // The pointers let the loop repair the component itself: 0 or 999 is reported and
            // becomes 1, so index arithmetic and divisions keep a positive grid. 998 passes, since
            // its largest index is 997.
            if (*n < 1 || *n >= 999) {
                r.AddError(r.Context(field).Error("must be from 1 to 998, found " + std::to_string(*n)));
                *n = 1;
            }
        }
    });
    // Grinder and pop-up name each other in data. Grinder::OnEnable closes the pop-up through its
    // side of the pair.
    registry.RegisterComponent<GrinderPopUp>("GrinderPopUp", [](GrinderPopUp& c, eng::FieldReader& r) {
        r.ComponentReference("grinder", c.grinder);
        r.ObjectReference("popUpObject", c.popUpObject);
    });
    // No fields: Grinder::CreateMoney writes worth, grinder and slot into each object it takes
    // from the pool.
    registry.RegisterComponent<Money>("Money");
    registry.RegisterComponent<ParticleBurst>("ParticleBurst", [](ParticleBurst& c, eng::FieldReader& r) {
        r.OptionalField("count", c.count);
        // Follows the read of count, because it works on the value just stored.
        r.Limit("count", c.count, 0, 10'000); // each particle is drawn every frame
        r.OptionalField("speed", c.speed);
        r.OptionalField("coneAngle", c.coneAngle);
        r.OptionalField("lifetime", c.lifetime);
        r.OptionalField("size", c.size);
        r.OptionalField("gravity", c.gravity);
        // Grinder::EmitParticle and HoleController::Swallowed overwrite this colour before they
        // play a burst.
        r.OptionalField("startColor", c.startColor);
    });
    registry.RegisterComponent<FloatingText>("FloatingText", [](FloatingText& c, eng::FieldReader& r) {
        // HoleController::ShowMoneyText replaces the text and sets the colour's alpha back to 1,
        // keeping red, green and blue. fontSize enters its estimate of the width on screen.
        r.OptionalField("text", c.text);
        r.OptionalField("color", c.color);
        r.OptionalField("fontSize", c.fontSize);
        r.OptionalField("outlineColor", c.outlineColor);
        r.OptionalField("outlineWidth", c.outlineWidth);
    });
    registry.RegisterComponent<MurnCamera>("MurnCamera");
    registry.RegisterComponent<FollowObject>("FollowObject", [](FollowObject& c, eng::FieldReader& r) {
        // The names in data carry the members' leading underscore, unlike those of the other
        // components here.
        r.ComponentReference("_objectToFollow", c._objectToFollow);
        r.OptionalField("_margin", c._margin);
        r.OptionalField("_x", c._x);
        r.OptionalField("_y", c._y);
        r.OptionalField("_z", c._z);
        r.OptionalField("_updateType", c._updateType,
                        std::span<const eng::EnumName<FollowObject::UpdateType>>(kUpdateTypes));
        r.OptionalField("_movementType", c._movementType,
                        std::span<const eng::EnumName<FollowObject::MovementType>>(kMovementTypes));
        r.OptionalField("_movementMultiplier", c._movementMultiplier);
        r.Field("_startDist", c._startDist);
    });
    // Without a target the follower leaves its object where it is.
    registry.RegisterComponent<Follower>(
        "Follower", [](Follower& c, eng::FieldReader& r) { r.ComponentReference("target", c.target); });
    registry.RegisterComponent<RotationComponent>("RotationComponent",
                                                  [](RotationComponent& c, eng::FieldReader& r) {
                                                      r.Field("direction", c.direction);
                                                      r.Field("speed", c.speed);
                                                  });
    registry.RegisterComponent<LightController>(
        "LightController",
        [](LightController& c, eng::FieldReader& r) { r.ComponentReference("light", c.light); });
    // Paint components here and street components at the end have registering functions of their
    // own; passing on the same registry lets one call of this function cover them as well.
    RegisterPaintComponent(registry);
    registry.RegisterComponent<BridgeController>("BridgeController",
                                                 [](BridgeController& c, eng::FieldReader& r) {
                                                     r.ObjectReference("bridgePieces", c.bridgePieces);
                                                     r.OptionalField("moveTime", c.moveTime);
                                                 });
    registry.RegisterComponent<PathListContainer>(
        "PathListContainer",
        [](PathListContainer& c, eng::FieldReader& r) { r.ComponentReference("pathList", c.pathList); });
    registry.RegisterComponent<LastObjectsPointer>("LastObjectsPointer",
                                                   [](LastObjectsPointer& c, eng::FieldReader& r) {
                                                       r.ObjectReference("indicator", c.indicator);
                                                       r.ObjectReference("marker", c.marker);
                                                       r.OptionalField("fromProgress", c.fromProgress);
                                                   });
    registry.RegisterComponent<PlayerIndicator>(
        "PlayerIndicator",
        [](PlayerIndicator& c, eng::FieldReader& r) { r.ObjectReference("child", c.child); });
    registry.RegisterComponent<IndicatorComponent>("IndicatorComponent",
                                                   [](IndicatorComponent& c, eng::FieldReader& r) {
                                                       r.OptionalField("indicatorSprite", c.indicatorSprite);
                                                       r.OptionalField("size", c.size);
                                                       r.OptionalField("deadZone", c.deadZone);
                                                       r.OptionalField("canRotate", c.canRotate);
                                                       r.OptionalField("doNotShowWhenIn", c.doNotShowWhenIn);
                                                       r.OptionalField("show", c.show);
                                                       r.OptionalField("color", c.color);
                                                   });
    RegisterStreetComponents(registry);
}
