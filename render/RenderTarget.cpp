/*
 * Creates and frees framebuffers with their attachments, and keeps a small stock of used ones. A
 * RenderTarget owns its GL objects from constructor to destructor, so both need a current GL
 * context. RenderTargetSpares passes ownership through unique_ptr: Take hands a target out, Give
 * brings it back, and a target pushed out of the stock is destroyed with its GL objects.
 */
#include "render/RenderTarget.h"

#include "render/RenderError.h"

#include <algorithm>
#include <string>

namespace eng::render {

RenderTarget::RenderTarget(Kind kind, int width, int height, int samples)
    : _kind(kind), _width(width), _height(height) {
    // Checked before any GL object exists, so this throw has nothing to free.
    if (width <= 0 || height <= 0) {
        throw RenderError("render target of " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels has no area");
    }
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    if (kind == Kind::Multisample) {
        GLint most = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // The inner max keeps the upper bound at 1 or more, as std::clamp requires. With a driver
        // limit of 4, a request for 8 becomes 4 and a request for 0 becomes 1.
        _samples = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        // Uses the same sample count as the colour buffer; a framebuffer with mixed counts is
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthStencil);
    } else {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
    }
    if (kind == Kind::Multisample) {
        // colour and depth are renderbuffers
    } else if (kind == Kind::ShadowDepth) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Comparison sampling: each lookup is a 2x2 filtered lit/shadowed test.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
        // There is no colour attachment, so drawing and reading of colour are switched off for
        // this framebuffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthStencil);
    }
    // A Multisample target has no texture. For the others, clamping stops linear filtering at the
    // border from mixing in texels of the opposite edge.
    if (_texture) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The check looks at the bound framebuffer, so it comes before the unbinding. Framebuffer 0 is
    // bound afterwards, whatever was bound before the constructor ran.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the names are freed here. GL
        // ignores a name of 0, which covers the attachments this kind did not create.
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depthStencil);
        glDeleteTextures(1, &_texture);
        glDeleteFramebuffers(1, &_fbo);
        throw RenderError("the driver cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                          " framebuffer (status 0x" + std::to_string(status) + ")");
    }
}

RenderTarget::~RenderTarget() {
    if (_color) {
        glDeleteRenderbuffers(1, &_color);
    }
    if (_depthStencil) {
        glDeleteRenderbuffers(1, &_depthStencil);
    }
    if (_texture) {
        glDeleteTextures(1, &_texture);
    }
    glDeleteFramebuffers(1, &_fbo);
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // The viewport is not part of a framebuffer's state, so it is set to the target's full size
    // along with the binding.
    glViewport(0, 0, _width, _height);
}

std::unique_ptr<RenderTarget> RenderTargetSpares::Take(RenderTarget::Kind kind, int width, int height) {
    // Searches from the most recently given target back to the oldest.
    for (auto it = _kept.rbegin(); it != _kept.rend(); ++it) {
        if ((*it)->kind() == kind && (*it)->width() == width && (*it)->height() == height) {
            std::unique_ptr<RenderTarget> target = std::move(*it);
            // A reverse iterator's base() lies one element further on, hence the step: with three
            // kept and a match on the last, it.base() is the end and next(it).base() is index 2.
            // The erase invalidates `it`, so the loop is left at once.
            _kept.erase(std::next(it).base());
            return target;
        }
    }
    // Nothing fits, so a new target is made, and a RenderError from its constructor reaches the
    // caller.
    return std::make_unique<RenderTarget>(kind, width, height);
}

void RenderTargetSpares::Give(std::unique_ptr<RenderTarget> target) {
    // Null is accepted because the renderer hands over an empty slot the first time a texture id
    // is captured.
    if (!target) {
        return;
    }
    // The front is the oldest, as new ones join at the back. With four kept, one goes before the
    // fifth arrives, so the stock never exceeds kMostKept.
    if (_kept.size() >= kMostKept) {
        _kept.erase(_kept.begin());
    }
    _kept.push_back(std::move(target));
}

} // namespace eng::render
