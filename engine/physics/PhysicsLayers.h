#pragma once
// Named physics layers and the matrix of which layers collide. A game object's layer
// (GameObject::layer) is an index 0..31 into this table; layer 0 is always "Default". Two layers
// collide unless their pair is ignored; the matrix is symmetric. Layer masks for queries have bit
// i set for layer i.
//
// The content file (for example content/physics_layers.json) has this shape:
//   {
//     "layers": ["Default", "Ground", "HoleLayer", "EatableDestroyLevel"],
//     "ignore": [["HoleLayer", "Ground"], ["EatableDestroyLevel", "*"]]
//   }
// "layers" (required) names the layers in index order: at most 32 entries, the first one
// "Default"; an empty string keeps an index unnamed. "ignore" (optional) lists pairs of layers
// that do not collide; "*" stands for every layer, named or not. Nothing else is allowed.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // Only "Default" is named; every layer collides with every layer.
    PhysicsLayers();

    // Throws ContentError naming the file and the field ("layers[2]", "ignore[0][1]") for a
    // wrong type, an unknown or duplicate name, or too many layers.
    [[nodiscard]] static PhysicsLayers LoadFromJson(const nlohmann::json& json, const std::string& file);
    // Reads and parses the file first; a missing or malformed file is a ContentError too.
    [[nodiscard]] static PhysicsLayers LoadFromFile(const std::string& path);

    // -1 when no layer has this name.
    [[nodiscard]] int NameToLayer(std::string_view name) const;
    // "" for an unnamed or out-of-range index.
    [[nodiscard]] const std::string& LayerToName(int layer) const;
    // An empty name unnames the layer. Throws std::invalid_argument for an index out of range,
    // a name used by another layer, "*" or renaming layer 0.
    void SetLayerName(int layer, const std::string& name);
    // Mask with the bits of the named layers. Throws std::invalid_argument for an unknown name.
    [[nodiscard]] uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Layers that objects on `layer` collide with (0 for an index out of range).
    [[nodiscard]] uint32_t CollisionMask(int layer) const {
        return layer >= 0 && layer < kMaxLayers ? _masks[static_cast<std::size_t>(layer)] : 0u;
    }

    bool operator==(const PhysicsLayers& other) const = default;

private:
    std::array<std::string, kMaxLayers> _names;
    std::array<uint32_t, kMaxLayers> _masks;
};

} // namespace eng
