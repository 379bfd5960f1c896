#pragma once
// What the renderer throws when it cannot work: a shader that does not compile or link (the
// message names the shader file and line), a missing shader file, an incomplete framebuffer.
#include <stdexcept>

namespace eng::render {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng::render
