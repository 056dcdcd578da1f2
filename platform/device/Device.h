#pragma once
/// The device the game runs on, as the game sees it: opening a web link in the system's handler,
/// quitting, network reachability and the screen size. One per engine, registered as a service:
///
///     auto& device = engine.provide(std::make_unique<platform::Device>(engine));
///
/// Headless runs and tests use it as it is: the screen is 1280x720 until set, reachability is a
/// setting (local network by default) and links go to a launcher that a test replaces with one
/// that only records them. The back key is a control: TouchControls' "Escape" button and
/// `backPressed()`.
///
/// Limits: main thread only. The screen size is what the window layer last set; this class does
/// not watch the window itself.

#include "platform/device/NetworkReachability.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Engine;

class Device {
public:
    /// Opens an address that openUrl has already checked; returns false when it could not.
    using LinkLauncher = std::function<bool(const std::string& address)>;

    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;

    /// Links go to the desktop's handler (SystemBrowser) until another launcher is set.
    explicit Device(Engine& engine);

    /// Opens a web page in the system's link handler. Only addresses that pass
    /// web::isSafeWebAddress are opened; any other is refused with a warning naming the reason,
    /// and nothing is started. Returns true when the launcher took the address.
    bool openUrl(std::string_view address);
    /// Replaces the launcher (tests record the addresses; Android's window layer passes
    /// SDL_OpenURL). An empty launcher refuses every link with a warning.
    void setLinkLauncher(LinkLauncher launcher);

    /// Asks the engine to quit at the end of the frame (Engine::requestQuit).
    void quit();

    NetworkReachability internetReachability() const { return reachability_; }
    /// Set by the platform layer when the system reports a change, and by tests and bots.
    void setInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

    /// Size of the game's drawing area in pixels.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    /// Sizes below 1 pixel are refused with a warning.
    void setScreenSize(int width, int height);

    /// "Android", "Linux", "Windows", "macOS" or "Unknown", from the build.
    static std::string_view platformName();

private:
    Engine& engine_;
    LinkLauncher launcher_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
};

} // namespace platform
