/*
 * Builds a GL program from a vertex and a fragment shader file and sets its uniforms by name. The
 * constructor puts the dialect's prelude in front of each file's text, compiles both stages and
 * links them; a failed compile has its log translated back to the file's own line numbers before
 * it is thrown. Afterwards each Set goes through Uniform, which asks GL for a location once per
 * name and keeps it. Set acts on whichever program is current, so Use has to come first.
 */
#include "render/ShaderProgram.h"

#include "render/RenderError.h"

#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>
#include <vector>

namespace eng::render {

namespace {
std::string DisplayName(const std::string& file) {
    return "render/shaders/" + file;
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is allocated, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}
} // namespace

std::string ReadShaderFile(const std::string& file) {
    const auto path = ShaderFolder() / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RenderError(
            "shader file " + path.string() +
            " cannot be read; the game looks for its shaders in the source tree's render/shaders");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

GLuint ShaderProgram::Compile(GLenum stage, const std::string& source, const std::string& file,
                              int preludeLines) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be fetched before the shader is deleted, since it goes with the object.
        const std::string log = TranslateCompileLog(InfoLog(shader, false), DisplayName(file), preludeLines);
        glDeleteShader(shader);
        throw RenderError("shader " + DisplayName(file) + " does not compile:\n" + log);
    }
    return shader;
}

ShaderProgram::ShaderProgram(const std::string& vertexFile, const std::string& fragmentFile,
                             GlslDialect dialect)
    : _name(vertexFile + " + " + fragmentFile) {
    const std::string prelude = ShaderPrelude(dialect);
    const int lines = PreludeLineCount(dialect);
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + ReadShaderFile(vertexFile), vertexFile, lines);
    GLuint fs = 0;
    // When the fragment file cannot be read or compiled, nobody else holds the vertex shader's
    // name, so it is deleted here before the error travels on.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, prelude + ReadShaderFile(fragmentFile), fragmentFile, lines);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // GL only flags an attached shader for deletion, so both stay usable by the program and go
    // away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(_program, true);
        // A constructor that throws gets no destructor call, so the program has to be deleted by
        // hand.
        glDeleteProgram(_program);
        throw RenderError("shaders " + DisplayName(vertexFile) + " and " + DisplayName(fragmentFile) +
                          " do not link:\n" + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (_program) {
        glDeleteProgram(_program);
    }
}

GLint ShaderProgram::Uniform(const char* name) {
    const auto it = _uniforms.find(name);
    if (it != _uniforms.end()) {
        return it->second;
    }
    const GLint location = glGetUniformLocation(_program, name);
    // A location of -1 is stored as well, so a missing uniform is also looked up just once.
    _uniforms.emplace(name, location);
    return location;
}

void ShaderProgram::Set(const char* name, int value) {
    glUniform1i(Uniform(name), value);
}
void ShaderProgram::Set(const char* name, float value) {
    glUniform1f(Uniform(name), value);
}
void ShaderProgram::Set(const char* name, const glm::vec2& value) {
    glUniform2fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec3& value) {
    glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec4& value) {
    glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::mat4& value) {
    // GLM stores matrices column by column as GL expects, hence no transpose.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace eng::render
