#include "ui/Transition.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void Transition::OnStart() {
    eng::Engine& engine = *eng::Engine::Current();
    const eng::Scene* active = engine.activeScene();
    const int next = (active ? active->buildIndex() : -1) + 1;
    if (next >= static_cast<int>(engine.buildOrder().size())) {
        eng::Log::Error(
            "Transition: the active scene has no successor in the build order (content/scenes.json)");
        return;
    }
    // Every scene goes (the one holding this behaviour too); the engine unloads them before it
    // loads the next, in the order asked.
    for (eng::Scene* scene : engine.loadedScenes()) {
        if (scene != &engine.dontDestroyOnLoadScene()) {
            engine.UnloadSceneAsync(scene->name());
        }
    }
    engine.LoadSceneAsync(next);
}
