/*
 * Passes the game's requests on to the system or the engine and stores the screen size it is told.
 * A link goes through the address check and then to the current launcher, which the constructor
 * presets and setLinkLauncher can replace.
 */
#include "platform/device/Device.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/SystemBrowser.h"
#include "platform/device/WebAddress.h"

#include <memory>

namespace platform {

Device::Device(Engine& engine) : engine_(engine) {
    auto browser = std::make_shared<SystemBrowser>();
    // The lambda shares ownership of the browser, which therefore lives as long as launcher_ or a
    // copy of it does.
    launcher_ = [browser](const std::string& address) { return browser->open(address); };
}

bool Device::openUrl(std::string_view address) {
    std::string reason;
    if (!web::isSafeWebAddress(address, &reason)) {
        // The address itself is not logged: it may hold the very characters that were refused.
        log::warning("openUrl: link refused (" + reason + ")");
        return false;
    }
    if (!launcher_) {
        log::warning("openUrl: no link launcher is set; link not opened");
        return false;
    }
    return launcher_(std::string(address));
}

void Device::setLinkLauncher(LinkLauncher launcher) {
    launcher_ = std::move(launcher);
}

void Device::quit() {
    engine_.requestQuit();
}

void Device::setScreenSize(int width, int height) {
    // Both sides are refused together: 0x720 leaves the stored width and height untouched.
    if (width < 1 || height < 1) {
        log::warning("setScreenSize: " + std::to_string(width) + "x" + std::to_string(height) +
                     " is not a screen size; keeping " + std::to_string(screenWidth_) + "x" +
                     std::to_string(screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

// Android has to be tested before Linux, because its compilers define __linux__ too.
std::string_view Device::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

} // namespace platform
