#pragma once
// An offscreen picture: a framebuffer with a colour texture and a depth-stencil buffer (the
// frozen picture, screenshots), with a depth texture only (the shadow map), or with
// multisampled colour and depth-stencil buffers that are resolved into another picture (smooth
// edges).
#include "render/GlApi.h"

#include <memory>
#include <vector>

namespace eng::render {

class RenderTarget {
public:
    enum class Kind { ColorDepthStencil, ShadowDepth, Multisample };

    // Throws RenderError when the driver cannot make the framebuffer. `samples` counts only for
    // a Multisample target (clamped to what the driver offers).
    RenderTarget(Kind kind, int width, int height, int samples = 1);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Bind() const;
    [[nodiscard]] GLuint texture() const { return _texture; }
    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] GLuint framebuffer() const { return _fbo; }
    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] int samples() const { return _samples; }

private:
    Kind _kind;
    int _width, _height;
    int _samples = 1;
    GLuint _fbo = 0;
    GLuint _texture = 0;
    GLuint _depthStencil = 0;
    GLuint _color = 0; // the multisampled colour buffer
};

// Render textures come and go with the levels (the paint's pictures, the frozen picture of a
// change): one given back is kept for the next of its kind and size, so a level change does
// not free and allocate pictures of the same size again, and the driver's memory stays flat.
class RenderTargetSpares {
public:
    // A kept target of this kind and size (its old pixels still in it), or a new one.
    std::unique_ptr<RenderTarget> Take(RenderTarget::Kind kind, int width, int height);
    // Keeps the target for a later Take; the oldest kept one goes when too many are kept.
    void Give(std::unique_ptr<RenderTarget> target);
    [[nodiscard]] std::size_t size() const { return _kept.size(); }

private:
    static constexpr std::size_t kMostKept = 4;
    std::vector<std::unique_ptr<RenderTarget>> _kept;
};

} // namespace eng::render
