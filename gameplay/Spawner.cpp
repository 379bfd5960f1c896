#include "gameplay/Spawner.h"

#include "core/EventManager.h"
#include "engine/Engine.h"
#include "engine/content/Template.h"
#include "engine/physics/Physics.h"
#include "gameplay/Eatable.h"
#include "gameplay/PhysicsLayerNames.h"
#include "geometry/PathCreator.h"
#include "geometry/PathPositioner.h"

#include <algorithm>

void Spawner::OnStart() {
    _timer = Murn::Timer(spawnTime);
    spawnedObjects.clear();
    EventManager::HoleEatObjectEvent.Add(this, &Spawner::ObjectEaten);
}

void Spawner::OnDestroy() {
    EventManager::HoleEatObjectEvent.Remove(this, &Spawner::ObjectEaten);
}

void Spawner::ObjectEaten(eng::GameObject* object) {
    const auto it = std::find_if(spawnedObjects.begin(), spawnedObjects.end(),
                                 [object](const auto& r) { return r.Get() == object; });
    if (it != spawnedObjects.end()) {
        spawnedObjects.erase(it);
    }
}

void Spawner::OnFrame() {
    _timer.Update(eng::Time::deltaTime());
    if (_timer.Done() && static_cast<int32_t>(spawnedObjects.size()) < maxSpawnCount && SpotIsClear()) {
        _timer.Restart();
        Spawn();
    }
}

bool Spawner::SpotIsClear() const {
    if (clearRadius <= 0.0f) {
        return true;
    }
    const uint32_t mask = 1u << static_cast<uint32_t>(PhysicsLayerNames::Default());
    const glm::vec3 centre = transform().position() + glm::vec3(0.0f, clearRadius * 0.5f + 0.1f, 0.0f);
    return !eng::Physics::CheckSphere(centre, clearRadius, mask, eng::QueryTriggers::Ignore);
}

void Spawner::Spawn() {
    if (!prefab) {
        return;
    }
    // Made in the spawner's scene, so the stream goes with the level, but as a root object of
    // its own: a spawner switched off must not take its people along.
    eng::GameObject* object =
        eng::Instantiate(*prefab, &transform(), transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object->transform().SetParent(nullptr, true);
    spawnedObjects.emplace_back(object);
    if (Eatable* eatable = object->GetComponent<Eatable>()) {
        eatable->OnLevelStart();
        // The level's objects took the saved radius from the hole's start event, long before
        // this one existed; without it the hole would never take it.
        eatable->SetChangeDistance();
    }
    Murn::PathCreation::PathCreator* path = pathCreator.Get();
    auto* positioner = object->GetComponent<Murn::PathCreation::PathPositioner>();
    if (path && positioner) {
        const glm::vec3 local = path->transform().InverseTransformPoint(transform().position());
        positioner->distance = path->path().GetClosestDistanceAlongPath(local);
        positioner->pathCreator = path;
    }
}
