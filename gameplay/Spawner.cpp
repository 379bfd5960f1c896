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
    _blockers.clear();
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

bool Spawner::StillBlocked() const {
    if (_blockers.empty() || transform().changeVersion() != _blockedAtVersion ||
        clearRadius != _blockedRadius) {
        return false;
    }
    for (const Blocker& b : _blockers) {
        const eng::Collider* c = b.collider.Get();
        if (b.confirmed && c && c->isRegistered() && c->enabled() && !c->isTrigger() &&
            c->gameObject()->layer() == b.layer && c->shapeVersion() == b.shape &&
            c->transform().changeVersion() == b.version) {
            return true;
        }
    }
    return false;
}

void Spawner::LookForBlockers(const glm::vec3& centre, uint32_t mask) {
    if (transform().changeVersion() != _blockedAtVersion || clearRadius != _blockedRadius) {
        _blockers.clear();
    }
    const double now = eng::Engine::Current()->fixedTime();
    std::vector<Blocker> found;
    bool carriedOver = false;
    for (eng::Collider* c :
         eng::Physics::OverlapSphere(centre, clearRadius, mask, eng::QueryTriggers::Ignore)) {
        const int layer = c->gameObject()->layer();
        // Only a layer the query counts: a change of layer reaches physics at the next step.
        if (!c->enabled() || c->isTrigger() || (mask & (1u << static_cast<uint32_t>(layer))) == 0) {
            continue;
        }
        Blocker next{c, c->transform().changeVersion(), c->shapeVersion(), layer, now, false};
        for (const Blocker& before : _blockers) {
            if (before.collider.Get() == c && before.version == next.version && before.shape == next.shape &&
                before.layer == layer) {
                next.seenAt = before.seenAt;
                next.confirmed = before.confirmed || now > before.seenAt;
                carriedOver = true;
            }
        }
        found.push_back(next);
    }
    // Nothing stayed as it was (a car still leaving the spot): look again a few frames on.
    _looksSkipped = !carriedOver && !_blockers.empty() ? 4 : 0;
    _blockers = std::move(found);
    _blockedAtVersion = transform().changeVersion();
    _blockedRadius = clearRadius;
}

bool Spawner::SpotIsClear() {
    if (clearRadius <= 0.0f) {
        return true;
    }
    if (StillBlocked()) {
        // The world's query would have caught up with the moves made so far this frame; the
        // rest of the frame's physics depends on when that happens, so it still does.
        eng::Physics::FlushForQuery();
        return false;
    }
    const uint32_t mask = 1u << static_cast<uint32_t>(PhysicsLayerNames::Default());
    const glm::vec3 centre = transform().position() + glm::vec3(0.0f, clearRadius * 0.5f + 0.1f, 0.0f);
    if (!eng::Physics::CheckSphere(centre, clearRadius, mask, eng::QueryTriggers::Ignore)) {
        _blockers.clear();
        return true;
    }
    if (_looksSkipped > 0) {
        --_looksSkipped;
    } else {
        LookForBlockers(centre, mask);
    }
    return false;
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
