#pragma once
/// The game's window on the desktop (and, through SDL, a phone's screen): an SDL window with an
/// OpenGL 3.3 core context (a debug context, so GL errors are reported), the SceneRenderer
/// provided to the engine, and the desktop's keyboard, mouse and pads added to the engine's
/// touch controls. The loop that owns it runs the engine's frames:
///
///     auto window = platform::render::GameWindow::open(engine, {}, error);
///     while (window->pollEvents() && !engine.quitRequested()) {
///         engine.runFrame(seconds);
///         window->present();
///     }
///
/// Size: the engine's Device and the renderer follow the window's drawable size, so the UI
/// layout rescales when the window is resized. F12 writes a screenshot into the current folder.
///
/// Settings: with `followSettings` the window takes the player's DeviceSettings when it opens and
/// whenever they change: its size, fullscreen (the desktop's resolution), vsync (only where the
/// options allow it) and the frame cap, which `present` keeps by waiting out the rest of each
/// frame's share of a second.
///
/// Leaving the screen: losing the keyboard focus, being minimised or (on a phone) sent to the
/// background sends the engine to the background (Engine::enterBackground: the level pauses, the
/// sound mutes, the preferences are saved); focus back, or the window restored, brings it back.
///
/// The mouse looks only once captured by a click into the level (SdlControls'
/// `captureMouseForLook`), so the cursor is free in the menus and over the touch controls.
///
/// Limits: one window per process (SDL's video part is started and stopped with it). Opening
/// fails, with a message, when there is no display or the driver has no OpenGL 3.3.

#include "platform/render/TexturePatterns.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {
class Engine;
class SdlControls;
} // namespace platform

namespace platform::render {

class SceneRenderer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Zombie Siege";
    /// Wait for the screen's refresh when presenting.
    bool vsync = true;
    /// Not shown on the desktop (tests and benchmarks under a virtual display still draw).
    bool hidden = false;
    /// Take the size, fullscreen, vsync and frame cap from the engine's DeviceSettings.
    bool followSettings = true;
};

class GameWindow {
public:
    /// Null, with `error` set, when the window or its context cannot be made.
    static std::unique_ptr<GameWindow> open(Engine& engine, const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Hands the waiting events to the controls and follows resizes; false once the player has
    /// closed the window.
    bool pollEvents();
    /// Shows the frame drawn.
    void present();

    /// Writes the frame drawn last (before `present`) as a PNG.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);
    Rgba8Image readPixels() const;

    /// Resizes the window (as a player dragging its corner would).
    void resize(int width, int height);
    int width() const;
    int height() const;
    bool fullscreen() const;
    /// Frames a second that `present` holds to; 0 for none.
    int frameCap() const { return frameCap_; }
    /// Whether presenting waits for the screen's refresh (as asked; a virtual display may not).
    bool vsync() const { return vsync_; }

    SceneRenderer& renderer() { return *renderer_; }
    SdlControls& controls() { return *controls_; }

private:
    GameWindow(Engine& engine, SDL_Window* window, void* context, const WindowOptions& options);
    void followDrawableSize();
    void handleWindowEvent(const SDL_Event& event);
    void followLifeEvents(const SDL_Event& event);
    void followSettings();
    void holdFrameCap();

    Engine& engine_;
    SDL_Window* window_;
    void* context_;
    SceneRenderer* renderer_ = nullptr;
    SdlControls* controls_ = nullptr;
    int screenshots_ = 0;
    std::string pendingScreenshot_;
    bool followsSettings_ = true;
    bool vsyncAllowed_ = true;
    bool vsync_ = true;
    int frameCap_ = 0;
    std::uint64_t settingsRevision_ = 0;
    std::uint64_t lastPresentTicks_ = 0;
};

} // namespace platform::render
