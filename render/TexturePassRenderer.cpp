/*
 * Runs the queued texture passes, each drawing one triangle into a render texture from a source
 * texture and, for blits, the material's further textures and values. RunQueued takes the queue,
 * sets the GL state the passes share and calls Run in queue order, so a later pass can read what
 * an earlier one drew. TargetFor creates the target behind a render texture on first use, and
 * other ids get their texture from the UI renderer. A pass that cannot run is reported and skipped
 * while the rest go on.
 */
#include "render/TexturePassRenderer.h"

#include "engine/Log.h"
#include "engine/ui/UITextures.h"
#include "render/RenderError.h"
#include "render/UIRenderer.h"

namespace eng::render {

namespace {
constexpr const char* kCopyShader = "copy";
constexpr const char* kSourceName = "_MainTex";
} // namespace

TexturePassRenderer::TexturePassRenderer(GlslDialect dialect, Targets& targets, RenderTargetSpares& spares,
                                         UIRenderer& ui)
    : _dialect(dialect), _targets(targets), _spares(spares), _ui(ui) {
    glGenVertexArrays(1, &_vao); // the triangle comes from gl_VertexID, but core GL wants a VAO
    TexturePasses::Get().SetRendererAttached(true);
}

TexturePassRenderer::~TexturePassRenderer() {
    TexturePasses::Get().SetRendererAttached(false);
    glDeleteVertexArrays(1, &_vao);
}

void TexturePassRenderer::Report(const std::string& problem) {
    // The text itself is the key, so a pass that fails the same way every frame is logged once.
    if (_reported.insert(problem).second) {
        Log::Error("renderer: texture pass left out: " + problem);
    }
}

RenderTarget* TexturePassRenderer::TargetFor(int id) {
    const UITexture* entry = UITextures::Get().Texture(id);
    if (!entry || !entry->renderTarget) {
        return nullptr;
    }
    auto& target = _targets[id];
    // A new entry or a changed size lands here. The old picture is not carried over: after a
    // resize the texture starts out transparent black until a pass draws into it.
    if (!target || target->width() != entry->width || target->height() != entry->height) {
        _spares.Give(std::move(target));
        target = _spares.Take(RenderTarget::Kind::ColorDepthStencil, entry->width, entry->height);
        target->Bind();
        // Scissor and colour mask also limit glClear, so leftovers from earlier drawing could
        // otherwise leave part of the target uncleared.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return target.get();
}

GLuint TexturePassRenderer::SourceTexture(int id) {
    // A render texture that no pass has drawn yet still gets a target, so it samples as
    // transparent black instead of failing. Zero is returned for an id that UITextures does not
    // know.
    if (RenderTarget* target = TargetFor(id)) {
        return target->texture();
    }
    return UITextures::Get().Texture(id) ? _ui.TextureFor(id) : 0;
}

ShaderProgram* TexturePassRenderer::ProgramFor(const std::string& shader) {
    auto found = _programs.find(shader);
    if (found != _programs.end()) {
        return found->second.get();
    }
    std::unique_ptr<ShaderProgram> program;
    try {
        program = std::make_unique<ShaderProgram>("texture_pass.vert.glsl", shader + ".frag.glsl", _dialect);
    } catch (const RenderError& e) {
        Report("shader \"" + shader + "\": " + e.what());
    }
    // A failed build is stored as a null program, so a broken shader is not read and compiled
    // again for each pass that names it.
    return _programs.emplace(shader, std::move(program)).first->second.get();
}

bool TexturePassRenderer::Run(const TexturePass& pass) {
    RenderTarget* destination = TargetFor(pass.destination);
    if (!destination) {
        Report("destination " + std::to_string(pass.destination) + " is no render texture");
        return false;
    }
    // GL leaves the result undefined when a texture is sampled while it is being drawn into.
    if (pass.source == pass.destination) {
        Report("render texture " + std::to_string(pass.source) +
               " cannot be both source and destination of a pass");
        return false;
    }
    const GLuint source = SourceTexture(pass.source);
    if (!source) {
        Report("source texture " + std::to_string(pass.source) + " has no picture");
        return false;
    }
    const std::string shader = pass.kind == TexturePass::Kind::Copy ? kCopyShader : pass.material.shader;
    ShaderProgram* program = ProgramFor(shader);
    // ProgramFor has already reported the reason.
    if (!program) {
        return false;
    }
    // Every texture is looked up before any is bound: a first lookup uploads an image, which
    // binds it on the active unit.
    std::vector<std::pair<std::string, GLuint>> inputs{{kSourceName, source}};
    if (pass.kind == TexturePass::Kind::Blit) {
        for (const auto& [name, id] : pass.material.textures) {
            if (name == kSourceName) {
                continue; // the pass's source is the main texture
            }
            const GLuint texture = SourceTexture(id);
            if (!texture) {
                Report("texture " + std::to_string(id) + " of input \"" + name + "\" has no picture");
                return false;
            }
            inputs.emplace_back(name, texture);
        }
    }
    // Uniforms are written to the current program, so this has to precede the Set calls below.
    program->Use();
    for (std::size_t unit = 0; unit < inputs.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, inputs[unit].second);
        // The sampler receives the unit's index, not the texture's name: the source sits on unit 0
        // and the material's textures follow from unit 1.
        program->Set(inputs[unit].first.c_str(), static_cast<int>(unit));
    }
    // Later code that binds a texture without choosing a unit then works on unit 0.
    glActiveTexture(GL_TEXTURE0);
    if (pass.kind == TexturePass::Kind::Blit) {
        for (const auto& [name, value] : pass.material.floats) {
            program->Set(name.c_str(), value);
        }
        for (const auto& [name, value] : pass.material.vectors) {
            program->Set(name.c_str(), value);
        }
    }
    // Bound only now because the lookups above may create a target, and TargetFor leaves
    // framebuffer 0 bound when it does.
    destination->Bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

int TexturePassRenderer::RunQueued() {
    const std::vector<TexturePass> passes = TexturePasses::Get().Take();
    // An empty queue returns before any GL state is touched.
    if (passes.empty()) {
        return 0;
    }
    // With tests and blending off, a pass replaces the pixels it covers instead of mixing with
    // them. These switches are not restored at the end, so whatever draws next has to set its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(_vao);
    int drawn = 0;
    for (const TexturePass& pass : passes) {
        // Skipped passes are not counted, so the result can be smaller than the queue.
        drawn += Run(pass) ? 1 : 0;
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawn;
}

std::vector<uint8_t> TexturePassRenderer::Read(int id) {
    const auto found = _targets.find(id);
    // Reading does not create a target: an id that was never drawn or sampled here, or that
    // UITextures no longer knows, gives an empty vector.
    if (found == _targets.end() || !UITextures::Get().Texture(id)) {
        return {};
    }
    const RenderTarget& target = *found->second;
    // The size comes from the target as it exists, not from the UITextures entry, which may have
    // changed since the last pass.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(target.width()) *
                                static_cast<std::size_t>(target.height()) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, unlike a Picture, whose rows start at the top.
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace eng::render
