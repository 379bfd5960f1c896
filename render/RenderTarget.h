#pragma once
// An offscreen picture: a framebuffer with a colour texture and a depth-stencil buffer (the
// frozen picture, screenshots), or with a depth texture only (the shadow map).
#include "render/GlApi.h"

namespace eng::render {

class RenderTarget {
public:
    enum class Kind { ColorDepthStencil, ShadowDepth };

    // Throws RenderError when the driver cannot make the framebuffer.
    RenderTarget(Kind kind, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Bind() const;
    [[nodiscard]] GLuint texture() const { return _texture; }
    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] GLuint framebuffer() const { return _fbo; }

private:
    int _width, _height;
    GLuint _fbo = 0;
    GLuint _texture = 0;
    GLuint _depthStencil = 0;
};

}  // namespace eng::render
