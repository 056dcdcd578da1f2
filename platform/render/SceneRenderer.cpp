/*
 * Runs one frame: the scene is read into a SceneView, the world is drawn from it, and the overlay
 * goes on top, so that order matters. GL errors from the debug callback and from glGetError meet
 * in `reportGlError`. The presence of `world_` marks the renderer as live; once released, `draw`
 * returns at once.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/OverlayRenderer.h"
#include "platform/render/SceneView.h"
#include "platform/render/WorldRenderer.h"

#include <epoxy/gl.h>

namespace platform::render {
namespace {

constexpr std::size_t kKeptMessages = 8;

void GLAPIENTRY onDebugMessage(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum severity, GLsizei length,
                               const GLchar* message, const void* user) {
    // Lesser driver messages, such as performance hints, are not counted as errors.
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
    auto* renderer = static_cast<SceneRenderer*>(const_cast<void*>(user));
    renderer->reportGlError(std::string(message, static_cast<std::size_t>(length)));
}

} // namespace

SceneRenderer::SceneRenderer(int width, int height) : width_(width), height_(height) {
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if ((flags & GL_CONTEXT_FLAG_DEBUG_BIT) && epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        // Synchronous output makes the driver call back within the GL call at fault, on its
        // thread, so `reportGlError` needs no lock.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(onDebugMessage, this);
    }
    // Created after the callback is installed, so errors raised while the two renderers set up are
    // reported as well.
    world_ = std::make_unique<WorldRenderer>();
    overlay_ = std::make_unique<OverlayRenderer>();
    checkGlErrors();
}

SceneRenderer::~SceneRenderer() {
    release();
}

void SceneRenderer::release() {
    // A second call, such as the destructor's after an explicit release, stops here without
    // touching GL.
    if (!world_) return;
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    // The driver holds a raw pointer to this object, so the callback must go before the object
    // does.
    if (flags & GL_CONTEXT_FLAG_DEBUG_BIT) glDebugMessageCallback(nullptr, nullptr);
    overlay_->release();
    world_->release();
    overlay_.reset();
    world_.reset();
}

bool SceneRenderer::ready() const {
    return world_ && world_->valid() && overlay_ && overlay_->hasSystemFont();
}

void SceneRenderer::setSize(int width, int height) {
    // At least one pixel each way keeps width over height defined when a window shrinks to
    // nothing.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void SceneRenderer::reportGlError(const std::string& message) {
    ++glErrors_;
    // The count goes on rising, but only the first eight messages are kept and logged, so an error
    // repeated every frame cannot flood the log.
    if (messages_.size() < kKeptMessages) {
        messages_.push_back(message);
        log::error("render: GL error: " + message);
    }
}

void SceneRenderer::checkGlErrors() {
    // Each call returns and clears one recorded error, hence the loop.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        reportGlError("glGetError " + std::to_string(error));
}

void SceneRenderer::draw(Engine& engine) {
    if (!world_) return;
    gl_.resetCounts();
    gl_.forget();
    const SceneView view = readScene(engine);
    world_->draw(view, width_, height_, gl_);
    overlay_->draw(engine, width_, height_, engine.time().unscaledDeltaTime(), gl_);
    checkGlErrors();
    last_ = gl_.counts();
    ++frames_;
}

Rgba8Image SceneRenderer::readPixels() const {
    Rgba8Image image{width_, height_, {}};
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    // GL hands rows over bottom first: at height 720, output row 0 is copied from row 719.
    for (int y = 0; y < height_; ++y)
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)),
            row, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255; // the window is opaque whatever alpha the blending left
    return image;
}

} // namespace platform::render
