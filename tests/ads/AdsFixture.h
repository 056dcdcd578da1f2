#pragma once
// The ad manager in the game's services, its networks answering on the next frame unless a test
// says otherwise, in a build list of a splash scene, the main menu and a level. Helpers read the
// log line by line, with its level, and tell which network's video is on the screen.

#include "ads/AdsManager.h"
#include "ads/BannerNetworkAdapter.h"
#include "platform/ads/AdScreenCover.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace ads_test {

using namespace platform;

inline AdSimulation quickAds(AdOutcome outcome = AdOutcome::PlayerChooses) {
    return {.fillRate = 1.0f, .loadDelaySeconds = 0.0f, .videoSeconds = 1.0f, .outcome = outcome};
}

/// Every captured line as "level: message".
inline std::vector<std::string> logLines(const ScopedLogCapture& log) {
    std::vector<std::string> lines;
    std::istringstream all(log.text());
    for (std::string line; std::getline(all, line);)
        lines.push_back(line);
    return lines;
}

class AdsTest : public ::testing::Test {
public:
    using Configure = std::function<void(AdsManager&)>;

    Engine engine;
    HeadlessRunner runner{engine};
    GameServices services = provideGameServices(engine, {.preferences = {}, .ads = quickAds()});
    std::vector<std::string> opened; // links the device was asked to open

    AdsTest() {
        AdsManager::ResetInstance();
        services.device.setLinkLauncher([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        engine.scenes().setBuildList({{"Splash", [](Engine&) {}}, {"Level 1", [](Engine&) {}}});
        engine.scenes().loadScene("Splash");
    }
    ~AdsTest() override { AdsManager::ResetInstance(); }

    /// An ad manager placed in the scene, its fields set as the scene sets them.
    AdsManager& place(const Configure& configure = {}) {
        Engine::BuildScope scope(engine);
        AdsManager& ads = engine.createObject("AdsManager").addComponent<AdsManager>();
        if (configure) configure(ads);
        return ads;
    }

    /// Placed, started, and its networks' first loads answered.
    AdsManager& launch(const Configure& configure = {}) {
        AdsManager& ads = place(configure);
        runner.step(2);
        return ads;
    }

    void simulate(const AdSimulation& simulation) {
        services.bannerNetwork.setSimulation(simulation);
        services.videoNetwork.setSimulation(simulation);
        services.splashNetwork.setSimulation(simulation);
    }

    bool onScreen(const std::string& root) const {
        const GameObject* object = engine.find(root);
        return object && object->activeInHierarchy();
    }

    /// "video network", "banner network" or "splash network" for the video on the screen, or "".
    std::string videoOnScreenFrom() const {
        const GameObject* text = engine.find("Video Ad Text");
        if (!text) return "";
        for (const char* network : {"video network", "banner network", "splash network"})
            if (text->getComponent<Text>()->text.find(network) != std::string::npos) return network;
        return "?";
    }

    /// Closes whatever video is up, played to its end.
    void watchVideoToTheEnd() {
        runner.runFor(1.0);
        services.ui.click("Video Ad Close");
        runner.step(2);
    }
};

} // namespace ads_test
