/*
 * Prints the cost of one level scene without running a game loop. RunCostReport loads and checks
 * the content, refuses a missing scene or the game scene, then sets up by hand the global state
 * that level objects expect. It loads the scene into a short-lived engine, lets a CostFinder write
 * its lines through MurnDebug::Output, and collects them. The globals are cleared before the lines
 * are printed.
 */
#include "app/CostReport.h"

#include "app/GameApp.h"
#include "app/GameContent.h"
#include "app/GameRun.h"
#include "core/Data.h"
#include "core/Setting.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/MurnDebug.h"
#include "levels/CostFinder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

int RunCostReport(const Options& options, std::FILE* out) {
    RegisterGameComponents();
    eng::ContentLibrary library;
    RegisterGameAssets(library);
    std::vector<std::string> errors, checked;
    const fs::path folder =
        options.contentDir.empty() ? fs::path(HOLE_CONTENT_DIR) : fs::path(options.contentDir);
    if (!LoadAndCheckContent(library, folder, errors, checked)) {
        for (const auto& line : errors) {
            eng::Log::Error(line);
        }
        eng::Log::Error("holegame: the content is broken; fix the files above (holegame --check-content "
                        "lists every fault)");
        return kExitContent;
    }
    const std::string scene = options.costReport.value_or("");
    if (!library.HasScene(scene)) {
        eng::Log::Error("holegame: --cost-report: no scene named '" + scene + "' in " +
                        (folder / "scenes").string() + " (scenes: " + JoinNames(library.sceneNames()) + ")");
        return kExitUsage;
    }
    // The game scene brings the managers to life, and they open the saved game and the services.
    if (!library.buildOrder().empty() && library.buildOrder().front() == scene) {
        eng::Log::Error("holegame: --cost-report: '" + scene +
                        "' is the game scene (the managers), not a level; name a level scene");
        return kExitUsage;
    }

    // The level's objects expect what the game scene gives them when they come to life: the
    // tuning, a record (a new game's, so no saved upgrade colours the load) and a run of their
    // own. Nothing is saved: no store is opened.
    const GameRun run(GameRunSetup{});
    // Refers to the library's own asset, so Instance must be cleared before the library goes out
    // of scope.
    Setting& setting = library.GetAsset<Setting>("Settings");
    Setting::Instance = &setting;
    // Drops a record left from before; the new one starts from the setting's radius.
    Murn::DataManager::Reset();
    Murn::DataManager::Install(Murn::NewRecord(setting.startRadius));
    std::vector<std::string> lines;
    {
        // The inner block ends the physics world and then the engine while the setting and the
        // record are still installed, so objects being torn down can still reach them.
        eng::Engine engine;
        eng::PhysicsWorld physics(&engine);
        physics.SetLayers(library.GetAsset<eng::PhysicsLayers>("PhysicsLayers"));
        eng::ContentLibrary::SetCurrent(&library);
        library.RegisterScenes(engine);
        engine.LoadSceneAdditive(scene); // between frames: loaded at once
        eng::Scene* loaded = engine.GetSceneByName(scene);
        if (loaded) {
            eng::GameObject* holder = engine.CreateGameObjectIn("CostFinder", *loaded);
            CostFinder* finder = holder->AddComponent<CostFinder>();
            // Set only around CalculateCost, so lines written while the scene loads stay out of
            // the report. The function holds a reference to the local `lines` and must be removed
            // before that goes away.
            Murn::MurnDebug::Output = [&lines](const std::string& line) { lines.push_back(line); };
            finder->CalculateCost();
            Murn::MurnDebug::Output = nullptr;
        }
        engine.Quit();
        eng::ContentLibrary::SetCurrent(nullptr);
    }
    Murn::DataManager::Reset();
    Setting::Instance = nullptr;
    // No lines stands for failure: they are collected only when the scene was found after loading.
    if (lines.empty()) {
        eng::Log::Error("holegame: --cost-report: the scene '" + scene + "' could not be loaded");
        return kExitContent;
    }
    for (const std::string& line : lines) {
        eng::Log::Info(line);
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fflush(out);
    return kExitOk;
}
