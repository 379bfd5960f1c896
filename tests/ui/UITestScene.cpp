/*
 * Runs a headless engine and physics world for interface tests. Load turns a JSON document into a
 * new scene of the running engine, which Frames then steps and Object searches by path; Check runs
 * the same loader with no engine or scene and returns just its error texts. Input and screen state
 * are global, so they are reset on both construction and destruction.
 */
#include "tests/ui/UITestScene.h"

#include "app/GameContent.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

#include <stdexcept>

namespace uitest {

UITestScene::UITestScene() {
    RegisterGameComponents();
    // The numbers must agree with the order of the layer list given to the physics world below:
    // Default is 0 and UI is 1, the same value as uiLayer.
    library.SetLayerLookup([](const std::string& name) -> std::optional<int> {
        if (name == "Default") {
            return 0;
        }
        if (name == "UI") {
            return 1;
        }
        return std::nullopt;
    });
    engine = std::make_unique<eng::Engine>();
    physics = std::make_unique<eng::PhysicsWorld>(engine.get());
    physics->SetLayers(
        eng::PhysicsLayers::LoadFromJson(nlohmann::json{{"layers", {"Default", "UI"}}}, "test layers"));
    eng::Input::Get().Reset();
    eng::UISystem::Reset();
    eng::UIScreen::Reset();
}

UITestScene::~UITestScene() {
    // The engine quits while the physics world still exists, and the physics world goes first
    // because it was built on a pointer to the engine.
    engine->Quit();
    physics.reset();
    engine.reset();
    eng::Input::Get().Reset();
    eng::UIScreen::Reset();
}

void UITestScene::Load(const nlohmann::json& document) {
    // The counter gives each call its own scene name, UITest1 then UITest2, so a test can load
    // several documents side by side.
    const std::string name = "UITest" + std::to_string(++_scenes);
    // The callback owns copies of the document and name, so it does not depend on the caller's
    // arguments outliving Load.
    engine->RegisterScene(name, [this, document, name](eng::Scene& scene) {
        eng::SceneLoader loader(library, *engine, scene);
        loader.AddScene(document, name + ".json", name);
        loader.Finish();
    });
    engine->LoadSceneAdditive(name);
}

std::vector<std::string> UITestScene::Check(const nlohmann::json& document) {
    eng::SceneLoader loader(library);
    loader.AddScene(document, "check.json", "Check");
    loader.Finish();
    std::vector<std::string> out;
    for (const auto& e : loader.errors()) {
        out.emplace_back(e.what());
    }
    return out;
}

void UITestScene::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        engine->Frame(dt);
    }
}

eng::GameObject& UITestScene::Object(const std::string& path) const {
    eng::GameObject* go = eng::UISystem::Find(path);
    // Throwing ends the test with the path in the message, and lets callers use the reference
    // without a null check.
    if (!go) {
        throw std::runtime_error("no object at " + path);
    }
    return *go;
}

nlohmann::json Element(const std::string& name, nlohmann::json rect, nlohmann::json extra,
                       nlohmann::json children) {
    // The RectTransform entry comes first and the extra components follow in the order given.
    nlohmann::json components = nlohmann::json::array({rect});
    for (auto& c : extra) {
        components.push_back(c);
    }
    nlohmann::json o{{"name", name}, {"layer", "UI"}, {"components", components}};
    if (!children.empty()) {
        o["children"] = children;
    }
    return o;
}

nlohmann::json Rect(std::initializer_list<float> anchor, std::initializer_list<float> pivot,
                    std::initializer_list<float> position, std::initializer_list<float> size) {
    return {{"type", "RectTransform"}, {"anchorMin", anchor},          {"anchorMax", anchor},
            {"pivot", pivot},          {"anchoredPosition", position}, {"sizeDelta", size}};
}

} // namespace uitest
