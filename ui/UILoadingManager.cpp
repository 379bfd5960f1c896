/*
 * Shows and hides the loading screen by polling, not by engine callbacks. OnFrame compares the
 * engine's scene list with the snapshot in _seen, and turns the differences into SceneUnloaded and
 * SceneLoaded calls, which switch the panel.
 */
#include "ui/UILoadingManager.h"

#include "engine/Engine.h"
#include "ui/UIPanel.h"

#include <algorithm>

void UILoadingManager::OnCreate() {
    // The manager must outlive the scenes whose unloading it reports.
    eng::Engine::Current()->DontDestroyOnLoad(gameObject());
}

void UILoadingManager::OnEnable() {
    // Scenes already there when the manager starts watching are no news.
    _seen = LoadedNow();
    _seenVersion = eng::Engine::Current()->sceneListVersion();
    _watching = true;
}

void UILoadingManager::OnDisable() {
    _watching = false;
}

std::vector<UILoadingManager::Seen> UILoadingManager::LoadedNow() {
    std::vector<Seen> out;
    eng::Engine* engine = eng::Engine::Current();
    for (eng::Scene* scene : engine->loadedScenes()) {
        // The persistent scene is left out, as it is not part of a level change.
        if (scene != &engine->dontDestroyOnLoadScene()) {
            out.push_back({scene, scene->name()});
        }
    }
    return out;
}

void UILoadingManager::OnFrame() {
    const uint64_t version = eng::Engine::Current()->sceneListVersion();
    // An unchanged version means an unchanged list, which spares building and comparing snapshots
    // on most frames.
    if (!_watching || version == _seenVersion) {
        return;
    }
    _seenVersion = version;
    const std::vector<Seen> now = LoadedNow();
    // The address alone is not enough, since a new scene may be allocated where an old one was.
    auto same = [](const Seen& a, const Seen& b) { return a.scene == b.scene && a.name == b.name; };
    std::vector<Seen> gone, added;
    for (const Seen& s : _seen) {
        if (std::none_of(now.begin(), now.end(), [&](const Seen& n) { return same(s, n); })) {
            gone.push_back(s);
        }
    }
    for (const Seen& n : now) {
        if (std::none_of(_seen.begin(), _seen.end(), [&](const Seen& s) { return same(s, n); })) {
            added.push_back(n);
        }
    }
    _seen = now;
    for (const Seen& s : gone) {
        // Only the stored name is used, because the pointer of an unloaded scene may already
        // dangle.
        SceneUnloaded(s.name);
    }
    // Loads come last so that their TurnOff wins; if the arriving scene is ignored, the screen
    // raised by the unload stays up.
    for (const Seen& s : added) {
        SceneLoaded(*s.scene);
    }
}

bool UILoadingManager::Ignored(const std::string& name) const {
    return std::find(ignoredSceneList.begin(), ignoredSceneList.end(), name) != ignoredSceneList.end();
}

void UILoadingManager::SceneLoaded(const eng::Scene& scene) {
    if (!Ignored(scene.name())) {
        TurnOff();
    }
}

void UILoadingManager::SceneUnloaded(const std::string& sceneName) {
    if (!Ignored(sceneName)) {
        TurnOn();
    }
}

void UILoadingManager::TurnOn() {
    SetPanelActive(parent, true);
}

void UILoadingManager::TurnOff() {
    SetPanelActive(parent, false);
}
