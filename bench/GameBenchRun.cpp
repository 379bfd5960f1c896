/*
 * Builds a complete game in the constructor and takes it apart in the destructor. The content is
 * loaded first, then come the run, the engine and the physics world that points to it; teardown
 * releases physics before the engine. Broken content ends the constructor early with no engine, so
 * callers must test ok first.
 */
#include "bench/GameBenchRun.h"

#include "app/GameContent.h"
#include "core/Data.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "platform/AdvertisementManager.h"

#include <fstream>
#include <unistd.h>

namespace benchsupport {

namespace fs = std::filesystem;

GameBenchRun::GameBenchRun(const std::string& tag)
    : saveDir(fs::temp_directory_path() / ("holegame-bench-" + tag + "-" + std::to_string(getpid()))) {
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    eng::Log::SetQuiet(true); // one haptic line per eaten object would drown the figures
    RegisterGameComponents();
    RegisterGameAssets(library);
    std::vector<std::string> errors, checked;
    if (!LoadAndCheckContent(library, fs::path(HOLE_CONTENT_DIR), errors, checked)) {
        error = errors.empty() ? "content broken" : errors.front();
        return;
    }
    GameRunSetup setup;
    setup.saveFolder = saveDir;
    run = std::make_unique<GameRun>(setup);
    // Seeded before the engine exists, so loading the level draws from the same sequence each
    // time.
    eng::Random::Seed(7);
    engine = std::make_unique<eng::Engine>();
    physics = std::make_unique<eng::PhysicsWorld>(engine.get());
    physics->SetLayers(library.GetAsset<eng::PhysicsLayers>("PhysicsLayers"));
    eng::ContentLibrary::SetCurrent(&library);
    library.RegisterScenes(*engine);
    engine->LoadSceneAsync(0);
    ok = true;
}

// Also runs after a failed load, when there is no engine to quit.
GameBenchRun::~GameBenchRun() {
    if (engine) {
        engine->Quit();
    }
    physics.reset();
    engine.reset();
    eng::ContentLibrary::SetCurrent(nullptr);
    run.reset();
    eng::Log::SetQuiet(false);
    fs::remove_all(saveDir);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // Resident pages times page size: 25600 pages of 4096 bytes make 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace benchsupport
