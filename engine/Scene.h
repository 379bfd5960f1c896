#pragma once
// A loaded scene owns its game objects, kept in creation order. The engine always has one
// hidden scene, "DontDestroyOnLoad", for objects that must outlive scene unloads.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    Scene(std::string sceneName, int index) : _name(std::move(sceneName)), _buildIndex(index) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] int buildIndex() const { return _buildIndex; }
    [[nodiscard]] bool isLoaded() const { return _loaded; }
    [[nodiscard]] std::size_t objectCount() const;
    // Objects without a parent, in creation order.
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class GameObject;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    // Closes the holes left by released objects once there are enough of them to be worth it.
    void Compact();

    std::string _name;
    int _buildIndex;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _objects; // an object knows its index (GameObject::_sceneIndex)
    static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);
    std::size_t _firstHole = kNoHole; // the lowest index released since the last Compact
    std::size_t _holes = 0;           // released since the last Compact
    static constexpr std::size_t kHolesBeforeCompact = 4096;
};

} // namespace eng
