#pragma once
// A linked GL program made of one vertex and one fragment shader file from the shader folder.
// Compile and link errors throw a RenderError whose lines read "render/shaders/FILE:LINE: ...".
#include "render/GlApi.h"
#include "render/ShaderSource.h"

#include <glm/mat4x4.hpp>
#include <string>
#include <unordered_map>

namespace eng::render {

class ShaderProgram {
public:
    // Files are named relative to the shader folder, e.g. "mesh.vert.glsl".
    ShaderProgram(const std::string& vertexFile, const std::string& fragmentFile, GlslDialect dialect);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    // -1 for a uniform the linker dropped or that does not exist (setting it is then a no-op).
    [[nodiscard]] GLint Uniform(const char* name);
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);

    // Compiles one shader from source text; `file` names it in errors.
    static GLuint Compile(GLenum stage, const std::string& source, const std::string& file, int preludeLines);

private:
    GLuint _program = 0;
    std::string _name;
    std::unordered_map<std::string, GLint> _uniforms;
};

// The text of a shader file; throws RenderError naming the path when it cannot be read.
[[nodiscard]] std::string ReadShaderFile(const std::string& file);

} // namespace eng::render
