#pragma once
// The real game for gameplay tests: the shipped content, the engine with physics, a fresh
// saved game in a temporary folder, and the game scene loaded, which loads the first level.
// Tests then place objects, move the hole and run frames of the real loop.
#include "app/GameRun.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"

#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

class HoleController;
class Grinder;

namespace gameplaytest {

class GameWorld {
public:
    // Loads the game scene and runs frames until the level's hole exists; with `start`, the
    // level is started as by the first touch.
    // `prepare` may write the store before the game reads it (a player who played before).
    explicit GameWorld(bool start = true, const std::function<void(eng::KeyValueStore&)>& prepare = {});
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    static constexpr float kFrame = 1.0f / 60.0f;

    void Frames(int count);
    void Seconds(float seconds);
    // Runs frames until `done` holds or `seconds` of game time pass; true if it held.
    template <class F> bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
            if (done()) {
                return true;
            }
            engine.Frame(kFrame);
        }
        return done();
    }

    [[nodiscard]] HoleController& Hole() const;
    [[nodiscard]] Grinder& LevelGrinder() const;
    // Puts the hole at `position` now (teleport, no movement).
    void PlaceHole(const glm::vec3& position);
    // A copy of a content template at a world position, in the level scene.
    eng::GameObject* Spawn(const std::string& templateName, const glm::vec3& position);
    // Adds a spawned object to the level's list of objects, as if it had been there at load.
    void Enlist(eng::GameObject* object);
    // Deactivates every eatable of the level and empties its list, so a test sees only its own
    // objects.
    void ClearLevel();

    std::filesystem::path saveDir;
    std::unique_ptr<GameRun> run;        // this world's run of the game: record, store, services
    eng::KeyValueStore* store = nullptr; // the run's store
    eng::ContentLibrary library;
    // Made after the content check, which runs engines of its own.
    std::unique_ptr<eng::Engine> enginePtr;
    std::unique_ptr<eng::PhysicsWorld> physicsPtr;
    eng::Engine& engine;
};

} // namespace gameplaytest
