#pragma once
// The loading screen: up whenever a scene is unloaded, down once one has loaded, except for
// the scenes named in ignoredSceneList. The engine's scene changes take effect at the end of a
// frame; the manager notices them at its next frame step, unloads before loads, so a level
// exchanged within one frame leaves the screen down.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/MurnMonoBehaviour.h"

#include <string>
#include <vector>

class UILoadingManager : public Murn::MurnMonoBehaviour, public Murn::IUIManager {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UILoadingManager"; }

    eng::Ref<eng::GameObject> parent;
    std::vector<std::string> ignoredSceneList;

    void TurnOn() override;
    void TurnOff() override;
    void SceneLoaded(const eng::Scene& scene);
    void SceneUnloaded(const std::string& sceneName);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Seen {
        const eng::Scene* scene;
        std::string name;
    };
    [[nodiscard]] bool Ignored(const std::string& name) const;
    [[nodiscard]] static std::vector<Seen> LoadedNow();
    std::vector<Seen> _seen;
    bool _watching = false;
    uint64_t _seenVersion = 0; // the engine's scene list version _seen was taken at
};
