/*
 * Builds and tears down a complete running game for a test, and gives it shortcuts to place
 * objects and advance time. The constructor goes from checked content to engine, physics, game run
 * and scene, then runs frames until the level's hole exists. The destructor undoes this in an
 * order that keeps whatever is still in use alive. The helpers look objects up in the live engine
 * at each call, so they follow a level change.
 */
#include "tests/gameplay/GameWorld.h"

#include "app/GameContent.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/BoosterState.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "gameplay/MurnCamera.h"
#include "levels/LevelManager.h"
#include "platform/AdvertisementManager.h"
#include "platform/Haptics.h"
#include "platform/RemoteConfig.h"
#include "services/AdManager.h"
#include "services/PauseManager.h"
#include "services/ServiceSettings.h"
#include "services/VibrationManager.h"
#include "ui/UIDevControls.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace gameplaytest {

namespace fs = std::filesystem;

namespace {
// Together with the process id this gives each world a save folder of its own, also when tests run
// in parallel processes.
int g_worlds = 0;
}

namespace {
// Runs inside the initializer list, so it relies on library being declared before enginePtr, and
// enginePtr before the engine reference. Content errors are recorded as test failures, but the
// world is still built.
std::unique_ptr<eng::Engine> CheckedContentThenEngine(eng::ContentLibrary& library) {
    RegisterGameComponents();
    RegisterGameAssets(library);
    std::vector<std::string> errors, checked;
    LoadAndCheckContent(library, fs::path(HOLE_SOURCE_DIR) / "content", errors, checked);
    for (const auto& e : errors) {
        ADD_FAILURE() << e;
    }
    return std::make_unique<eng::Engine>();
}
} // namespace

GameWorld::GameWorld(bool start, const std::function<void(eng::KeyValueStore&)>& prepare)
    : enginePtr(CheckedContentThenEngine(library)), engine(*enginePtr) {
    saveDir = fs::temp_directory_path() /
              ("holegame-gameplay-" + std::to_string(getpid()) + "-" + std::to_string(++g_worlds));
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);

    physicsPtr = std::make_unique<eng::PhysicsWorld>(&engine);
    // A test may have turned the developer controls on for the world it is about to make.
    GameRunSetup setup;
    setup.saveFolder = saveDir;
    setup.devControls = UIDevControls::DevMode;
    setup.services = library.FindAsset<ServiceSettings>("Services");
    setup.prepareStore = prepare;
    run = std::make_unique<GameRun>(setup);
    store = run->store();
    // Input is shared by the whole process; without the reset a key held in one test would carry
    // over.
    eng::Input::Get().Reset();

    physicsPtr->SetLayers(library.GetAsset<eng::PhysicsLayers>("PhysicsLayers"));
    eng::ContentLibrary::SetCurrent(&library);
    library.RegisterScenes(engine);
    engine.LoadSceneAsync(0);
    // The scene loads asynchronously, so frames must run before the hole can be found.
    RunUntil([] { return eng::Engine::Current()->FindObjectOfType<HoleController>() != nullptr; }, 1.0f);
    Frames(2);
    if (start) {
        GameManager::OnLevelStart();
        Frames(1);
    }
}

// Physics was built on the engine and goes before it; the run, which owns the store, outlives
// both. The folder goes last, with an error code because a throw from a destructor would end the
// process.
GameWorld::~GameWorld() {
    engine.Quit();
    physicsPtr.reset();
    enginePtr.reset();
    eng::ContentLibrary::SetCurrent(nullptr);
    store = nullptr;
    run.reset();
    std::error_code ignored;
    fs::remove_all(saveDir, ignored);
}

void GameWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine.Frame(kFrame);
    }
}

void GameWorld::Seconds(float seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30, while anything under half a frame runs
    // none.
    Frames(static_cast<int>(seconds / kFrame + 0.5f));
}

HoleController& GameWorld::Hole() const {
    HoleController* hole = engine.FindObjectOfType<HoleController>();
    if (!hole) {
        throw std::runtime_error("the level has no hole");
    }
    return *hole;
}

Grinder& GameWorld::LevelGrinder() const {
    Grinder* grinder = engine.FindObjectOfType<Grinder>();
    if (!grinder) {
        throw std::runtime_error("the level has no grinder");
    }
    return *grinder;
}

void GameWorld::PlaceHole(const glm::vec3& position) {
    Hole().transform().SetPosition(position);
}

eng::GameObject* GameWorld::Spawn(const std::string& templateName, const glm::vec3& position) {
    // glm's quaternion takes w first, so this is no rotation.
    return eng::Instantiate(library.GetTemplate(templateName), nullptr, position, glm::quat(1, 0, 0, 0));
}

void GameWorld::Enlist(eng::GameObject* object) {
    LevelManager* levels = LevelManager::Instance();
    levels->levelEatables.emplace_back(object);
    // The count is stored apart from the list and must be kept equal to its size.
    levels->levelEatableCount = static_cast<int32_t>(levels->levelEatables.size());
}

void GameWorld::ClearLevel() {
    for (Eatable* e : engine.FindObjectsOfType<Eatable>()) {
        e->gameObject()->SetActive(false);
    }
    LevelManager::Instance()->levelEatables.clear();
}

} // namespace gameplaytest
