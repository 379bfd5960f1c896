#pragma once
// Shader text handling that needs no GL: the version line each GL flavour wants in front of
// a shader file, and the translation of a driver's compile log into "file:line: message" lines
// that point into the shader file itself.
#include <filesystem>
#include <string>

namespace eng::render {

enum class GlslDialect {
    Desktop330, // OpenGL 3.3 core
    Es300       // OpenGL ES 3.0 (the shaders are written to compile as both)
};

// Folder of the shader files (the source tree's render/shaders).
[[nodiscard]] std::filesystem::path ShaderFolder();

// The lines put in front of every shader file, and how many there are.
[[nodiscard]] std::string ShaderPrelude(GlslDialect dialect);
[[nodiscard]] int PreludeLineCount(GlslDialect dialect);

// Rewrites each line of a compile log that names a source line ("0:12(5): error: ...",
// "0(12) : error ...", "ERROR: 0:12: ...") as "<file>:<line>: ..." with the line counted in the
// shader file; other lines are kept as they are, prefixed with the file name.
[[nodiscard]] std::string TranslateCompileLog(const std::string& log, const std::string& file,
                                              int preludeLines);

} // namespace eng::render
