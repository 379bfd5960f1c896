#pragma once
// A headless interface for tests: an engine, a physics world whose layers name "UI", every
// component of the game registered, and scenes built from JSON written in the test.
#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace uitest {

class UITestScene {
public:
    UITestScene();
    ~UITestScene();
    UITestScene(const UITestScene&) = delete;
    UITestScene& operator=(const UITestScene&) = delete;

    // Builds the objects ({"objects": [...]}) into a new scene and brings them to life.
    void Load(const nlohmann::json& document);
    // The content errors the document has, without building it.
    [[nodiscard]] std::vector<std::string> Check(const nlohmann::json& document);
    void Frames(int count, float dt = 1.0f / 60.0f);
    [[nodiscard]] eng::GameObject& Object(const std::string& path) const;
    template <class T> [[nodiscard]] T& Get(const std::string& path) const {
        T* c = Object(path).GetComponent<T>();
        if (!c) {
            throw std::runtime_error("no such component at " + path);
        }
        return *c;
    }

    eng::ContentLibrary library;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PhysicsWorld> physics;
    int uiLayer = 1;

private:
    int _scenes = 0;
};

// {"name": ..., "layer": "UI", "components": [RectTransform, extra...], "children": [...]}
nlohmann::json Element(const std::string& name, nlohmann::json rect,
                       nlohmann::json extra = nlohmann::json::array(),
                       nlohmann::json children = nlohmann::json::array());
// A RectTransform entry pinned to a point of the parent.
nlohmann::json Rect(std::initializer_list<float> anchor, std::initializer_list<float> pivot,
                    std::initializer_list<float> position, std::initializer_list<float> size);

} // namespace uitest
