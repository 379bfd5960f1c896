/*
 * Teaches the component registry to build the street's people, cars, spawners and trailer parts
 * from content. Each reader copies fields into the component, and the spawner's reader also checks
 * their ranges. Errors are added to the reader without leaving the function, so one pass can
 * report several bad values.
 */
#include "gameplay/StreetContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "gameplay/CarMovement.h"
#include "gameplay/Human.h"
#include "gameplay/Spawner.h"
#include "gameplay/TrailerComponent.h"
#include "geometry/GeometryContent.h"
#include "geometry/PathCreator.h"

#include <string>

void RegisterStreetComponents(eng::ComponentRegistry& registry) {
    RegisterGeometryComponents(registry);
    registry.RegisterComponent<Human>(
        "Human", [](Human& c, eng::FieldReader& r) { r.ComponentReference("animator", c.animator); });
    registry.RegisterComponent<CarMovement>("CarMovement");
    // The spawned people and cars: their templates are read once and copied per spawn.
    registry.AllowCopies<Human>("Human");
    registry.AllowCopies<CarMovement>("CarMovement");
    registry.RegisterComponent<Spawner>("Spawner", [](Spawner& c, eng::FieldReader& r) {
        r.TemplateReference("prefab", c.prefab);
        r.Field("spawnTime", c.spawnTime);
        r.ComponentReference("pathCreator", c.pathCreator);
        r.Field("maxSpawnCount", c.maxSpawnCount);
        // The member's default of 0 turns off the spawner's look at its spot.
        r.OptionalField("clearRadius", c.clearRadius);
        // Written as a negated comparison so that NaN is rejected too: NaN >= 0 is false, which a
        // plain "< 0" test would let through.
        if (!(c.clearRadius >= 0.0f)) {
            r.AddError(r.Context("clearRadius")
                           .Error("must be 0 or more metres, found " + std::to_string(c.clearRadius)));
        }
        if (!(c.spawnTime > 0.0f)) {
            r.AddError(r.Context("spawnTime")
                           .Error("must be more than 0 seconds, found " + std::to_string(c.spawnTime)));
        }
        // Zero is accepted: the spawner compares its object count with this limit, and 0 < 0 never
        // holds, so it spawns nothing.
        if (c.maxSpawnCount < 0) {
            r.AddError(r.Context("maxSpawnCount")
                           .Error("must not be negative, found " + std::to_string(c.maxSpawnCount)));
        }
    });
    registry.RegisterComponent<TrailerComponent>(
        "TrailerComponent",
        [](TrailerComponent& c, eng::FieldReader& r) { r.Field("moveTowardValue", c.moveTowardValue); });
}
