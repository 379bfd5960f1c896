#pragma once
// The real game for benchmarks: the shipped content read and checked, every per-run static of
// the game reset, a fresh saved game in a temporary folder, no adverts, a fixed seed, and the
// game scene asked for (it loads the first level). Tears it all down again when it goes.
#include "app/GameRun.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

class GameBenchRun {
public:
    // `tag` names the temporary save folder.
    explicit GameBenchRun(const std::string& tag);
    ~GameBenchRun();
    GameBenchRun(const GameBenchRun&) = delete;
    GameBenchRun& operator=(const GameBenchRun&) = delete;

    // False (with the first content error in `error`) when the content did not load.
    bool ok = false;
    std::string error;

    std::filesystem::path saveDir;
    eng::ContentLibrary library;
    std::unique_ptr<GameRun> run; // the record, its store and the services of this run
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PhysicsWorld> physics;
};

// This process's resident memory in megabytes (/proc/self/statm).
double ResidentMegabytes();

} // namespace benchsupport
