#pragma once
// What a texture pass draws with: one of the renderer's shaders, by name, and the inputs it is
// given, by the names the shader declares them with. Texture inputs are texture ids of the
// interface's texture table (UITextures: images and render textures). The engine only holds
// the values; the renderer turns them into GL state.
#include <glm/vec4.hpp>
#include <map>
#include <string>

namespace eng {

struct Material {
    // The renderer's fragment shader "<shader>.frag.glsl" in render/shaders.
    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors; // colours too
    std::map<std::string, int> textures;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetVector(const std::string& name, glm::vec4 value) { vectors[name] = value; }
    void SetColor(const std::string& name, glm::vec4 value) { vectors[name] = value; }
    void SetTexture(const std::string& name, int textureId) { textures[name] = textureId; }
};

} // namespace eng
