/*
 * Opens an SDL window with an OpenGL 3.3 core context and ties it to the engine's renderer, touch
 * controls, device and settings. A frame loop calls `pollEvents`, which hands each event to the
 * window, the controls and the engine's background state and then applies changed settings, and
 * later `present`, which saves a requested screenshot, swaps the buffers and holds the frame cap.
 * Size changes run through `followDrawableSize`, so that renderer, device and controls agree. The
 * renderer belongs to the engine while its GPU resources depend on this window's context, which
 * ties the two lifetimes together.
 */
#include "platform/render/GameWindow.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/SdlControls.h"
#include "platform/input/TouchControls.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/render/PngFile.h"
#include "platform/render/SceneRenderer.h"

#include <SDL.h>
#include <chrono>
#include <ctime>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

namespace platform::render {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded at exit with allocations it never frees; a leak checker then cannot
// name it. Keeping every library loaded so far until the very end lets the sanitizer builds'
// suppression file (cmake/lsan.supp) name the driver's frames.
int keepLoaded(struct dl_phdr_info* info, size_t, void*) {
    // The main program is listed with an empty name and is skipped. `RTLD_NOLOAD` opens only what
    // is already loaded, and `RTLD_NODELETE` then pins it.
    if (info->dlpi_name && info->dlpi_name[0])
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // A non-zero result would end the walk at this library.
    return 0;
}
void keepDriverLoaded() {
    dl_iterate_phdr(keepLoaded, nullptr);
}
#else
void keepDriverLoaded() {}
#endif

} // namespace

// Each failure undoes the steps before it in reverse order, sets `error` and returns null. On
// success the window object takes over the SDL window, the context and the video subsystem, and
// its destructor gives them back.
std::unique_ptr<GameWindow> GameWindow::open(Engine& engine, const WindowOptions& options,
                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for the game window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 for the game window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Has to follow context creation: only libraries loaded by now are pinned.
    keepDriverLoaded();
    return std::unique_ptr<GameWindow>(new GameWindow(engine, window, context, options));
}

// Expects the context to be current already, since the swap interval applies to the current
// context.
GameWindow::GameWindow(Engine& engine, SDL_Window* window, void* context, const WindowOptions& options)
    : engine_(engine), window_(window), context_(context), followsSettings_(options.followSettings),
      vsyncAllowed_(options.vsync) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    renderer_ = &engine_.provide(std::make_unique<SceneRenderer>(width, height));
    if (auto* touch = engine_.service<TouchControls>()) {
        controls_ = &touch->addSource(std::make_unique<SdlControls>(*touch));
        controls_->captureMouseForLook = true;
    }
    vsync_ = vsyncAllowed_;
    // Under a virtual display there is no refresh to wait for; SDL says so and we go on.
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    followSettings();
    // `followSettings` returns early when there are no settings or no new revision, so the sizes
    // are passed on here in any case.
    followDrawableSize();
}

// Runs on every poll but acts only when the settings' revision has changed. A window the player
// resized by hand therefore keeps its size until some setting changes.
void GameWindow::followSettings() {
    const DeviceSettings* settings = followsSettings_ ? engine_.service<DeviceSettings>() : nullptr;
    if (!settings || settings->revision() == settingsRevision_) return;
    settingsRevision_ = settings->revision();
    const DeviceSettings::Values& v = settings->values();
    const bool wasFullscreen = fullscreen();
    if (v.fullscreen != wasFullscreen)
        SDL_SetWindowFullscreen(window_, v.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The stored size applies only to a windowed game; in fullscreen it is left alone.
    if (!v.fullscreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != v.windowWidth || h != v.windowHeight)
            SDL_SetWindowSize(window_, v.windowWidth, v.windowHeight);
    }
    // `options.vsync` acts as a veto: when it is false, no setting can turn vsync on.
    const bool wantVsync = vsyncAllowed_ && v.vsync;
    if (wantVsync != vsync_) {
        vsync_ = wantVsync;
        SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    }
    frameCap_ = v.frameCap;
    followDrawableSize();
}

bool GameWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Leaving the game can deliver several of these events, such as focus lost and then minimised, so
// `enterBackground` may be called repeatedly without a foreground call between.
void GameWindow::followLifeEvents(const SDL_Event& event) {
    switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        engine_.enterBackground();
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        engine_.enterForeground();
        return;
    case SDL_WINDOWEVENT:
        break;
    default:
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        engine_.enterBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        // A minimised window that gets the focus back through the task bar is restored as well.
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) engine_.enterForeground();
        break;
    default:
        break;
    }
}

// Waits until one frame's share of time has passed since the previous present. With a cap of 60
// and 1,000,000,000 ticks a second, the share is 16,666,666 ticks; if 6,666,666 have passed, 10 ms
// are left, so it sleeps 9 ms and measures again. A cap of 0 or less, or no earlier present, means
// no wait.
void GameWindow::holdFrameCap() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    if (frameCap_ > 0 && lastPresentTicks_ != 0) {
        const std::uint64_t share = frequency / static_cast<std::uint64_t>(frameCap_);
        for (;;) {
            const std::uint64_t passed = SDL_GetPerformanceCounter() - lastPresentTicks_;
            if (passed >= share) break;
            const std::uint64_t leftMs = (share - passed) * 1000 / frequency;
            // Sleep most of the wait and spin the last millisecond: sleeps overshoot.
            if (leftMs > 1) SDL_Delay(static_cast<Uint32>(leftMs - 1));
        }
    }
    // Recorded even without a cap, so a cap switched on later measures from a real frame. Taken
    // after the wait, so a late frame is not made up for by shorter ones.
    lastPresentTicks_ = SDL_GetPerformanceCounter();
}

// The engine must still be alive here, because `renderer_` points to an object it owns.
GameWindow::~GameWindow() {
    // The renderer is the engine's, but its GPU resources go with this context.
    renderer_->release();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The renderer and device get pixels, the controls get window units. On a high-DPI display an
// 800x600 window may have a 1600x1200 drawable.
void GameWindow::followDrawableSize() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    renderer_->setSize(width, height);
    // The device is given at least 1x1, even when the drawable has no area.
    if (auto* device = engine_.service<Device>())
        device->setScreenSize(std::max(width, 1), std::max(height, 1));
    if (controls_) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        controls_->setWindowSize(windowWidth, windowHeight);
    }
}

void GameWindow::handleWindowEvent(const SDL_Event& event) {
    // SDL sends this event for size changes made by the program as well as by the player.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        followDrawableSize();
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F12 && !event.key.repeat) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        char stamp[32] = {};
        // The stamp is only exact to the second; the counter keeps two shots in one second from
        // sharing a name.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        // Taken when the next frame is drawn, before it is shown.
        pendingScreenshot_ =
            std::string("zombie-siege-") + stamp + "-" + std::to_string(++screenshots_) + ".png";
    }
}

// Returns false only from the call that meets `SDL_QUIT`, and still handles the rest of the queue
// first.
bool GameWindow::pollEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        handleWindowEvent(event);
        if (controls_) controls_->handleEvent(event);
        followLifeEvents(event);
    }
    followSettings();
    return open;
}

void GameWindow::present() {
    if (!pendingScreenshot_.empty()) {
        std::string error;
        if (saveScreenshot(pendingScreenshot_, error))
            log::info("screenshot written to " + pendingScreenshot_);
        else
            log::warning("no screenshot: " + error);
        // Cleared after a failure too, so a failed screenshot is not tried again every frame.
        pendingScreenshot_.clear();
    }
    SDL_GL_SwapWindow(window_);
    holdFrameCap();
}

Rgba8Image GameWindow::readPixels() const {
    return renderer_->readPixels();
}

bool GameWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    return writePng(file, renderer_->readPixels(), error);
}

// Updates the sizes at once instead of waiting for the size event at the next poll.
void GameWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    followDrawableSize();
}

// The renderer's size in drawable pixels, which can differ from the window units given to
// `resize`.
int GameWindow::width() const {
    return renderer_->width();
}
int GameWindow::height() const {
    return renderer_->height();
}

} // namespace platform::render
