#pragma once
// Keeps a stream of people or cars coming along a path: every `spawnTime` seconds it makes one
// from its template at its own position, puts it on the path at the point nearest to the
// spawner and starts its height watch, as long as fewer than `maxSpawnCount` of its objects are
// still uneaten. While the stream is full the timer stays done, so the next one comes in the
// first frame after one of them is eaten. With a `clearRadius`, it also waits while something
// solid stands that close to its spot (a car is not dropped onto the one still leaving it).
#include "engine/GameObject.h"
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
    void Spawn();
    [[nodiscard]] bool SpotIsClear() const;

    Murn::Timer _timer;
};
