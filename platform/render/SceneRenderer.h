#pragma once
/// The drawing service of a window: provided to the engine, it reads the scene once per frame at
/// the frame's draw step (after the late step and the removals) and draws it: the world
/// (WorldRenderer), then the HUD and the widgets (OverlayRenderer). The game never calls it.
///
///     auto& renderer = engine.provide(std::make_unique<platform::render::SceneRenderer>(1280, 720));
///
/// It counts what each frame cost (draw calls, GL state changes, instances) and every GL error:
/// with a debug context the driver's own error messages, else glGetError after each frame.
///
/// Limits: the GL context must be current while it lives and draws; call `release` before the
/// context goes (GameWindow does), after which it draws nothing.

#include "platform/core/EngineHooks.h"
#include "platform/render/GlState.h"
#include "platform/render/TexturePatterns.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::render {

class OverlayRenderer;
class WorldRenderer;

class SceneRenderer : public EngineHooks {
public:
    SceneRenderer(int width, int height);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// The size of the framebuffer drawn into, pixels.
    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void draw(Engine& engine) override;

    /// What the last frame cost.
    const FrameCounts& lastFrame() const { return last_; }
    std::size_t framesDrawn() const { return frames_; }
    /// GL errors since the start, and the first messages.
    int glErrors() const { return glErrors_; }
    const std::vector<std::string>& glErrorMessages() const { return messages_; }
    /// The shaders compiled and the system's font was found.
    bool ready() const;

    /// The picture of the last frame drawn, rows top first (read before the window presents it).
    Rgba8Image readPixels() const;

    void release();

    /// Records a GL error (the debug callback's way in).
    void reportGlError(const std::string& message);

private:
    void checkGlErrors();

    int width_;
    int height_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<OverlayRenderer> overlay_;
    GlState gl_;
    FrameCounts last_;
    std::size_t frames_ = 0;
    int glErrors_ = 0;
    std::vector<std::string> messages_;
};

} // namespace platform::render
