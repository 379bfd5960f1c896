#pragma once
// Keeps a stream of people or cars coming along a path: every `spawnTime` seconds it makes one
// from its template at its own position, puts it on the path at the point nearest to the
// spawner and starts its height watch, as long as fewer than `maxSpawnCount` of its objects are
// still uneaten. While the stream is full the timer stays done, so the next one comes in the
// first frame after one of them is eaten. With a `clearRadius`, it also waits while something
// solid stands that close to its spot (a car is not dropped onto the one still leaving it).
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/MurnMonoBehaviour.h"
#include "framework/Timer.h"

#include <vector>

namespace eng {
class Template;
}
namespace Murn::PathCreation {
class PathCreator;
}

class Spawner : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Spawner"; }

    const eng::Template* prefab = nullptr; // carries Eatable and PathPositioner
    float spawnTime = 1.0f;
    eng::Ref<Murn::PathCreation::PathCreator> pathCreator;
    int32_t maxSpawnCount = 1;
    std::vector<eng::Ref<eng::GameObject>> spawnedObjects; // not yet eaten
    float clearRadius = 0.0f; // metres around its spot that must be free; 0: no look

    // Eat handler: forgets the object if it is one of this spawner's.
    void ObjectEaten(eng::GameObject* object);
    [[nodiscard]] const Murn::Timer& timer() const { return _timer; }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    // What stood on the spot at the last looks, as it was then. A thing found there twice,
    // unchanged, with a physics step between (so the world had taken its pose by the second
    // look), keeps the spot taken as long as it stays unchanged (same place, shape, layer, still
    // in the world): a spot taken by parked things is not looked at again every frame.
    struct Blocker {
        eng::Ref<eng::Collider> collider;
        uint64_t version = 0; // its transform's changeVersion
        uint64_t shape = 0;   // its shapeVersion
        int layer = 0;
        double seenAt = 0.0;    // the physics time it was first found so
        bool confirmed = false; // found so again after a step
    };

    void Spawn();
    [[nodiscard]] bool SpotIsClear();
    [[nodiscard]] bool StillBlocked() const;
    void LookForBlockers(const glm::vec3& centre, uint32_t mask);

    Murn::Timer _timer;
    std::vector<Blocker> _blockers;
    uint64_t _blockedAtVersion = 0; // this spawner's own changeVersion when they were found
    float _blockedRadius = 0.0f;
    int _looksSkipped = 0; // while what blocks keeps moving, it is looked for only now and then
};
