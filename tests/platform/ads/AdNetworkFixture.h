#pragma once
// The three simulated ad networks as the game gets them (provideGameServices), answering at
// once by default, and helpers to see what a player would see: which ad views are up, and what
// each ad object raised and when.

#include "platform/ads/AdScreenCover.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/ads/SplashNetwork.h"
#include "platform/ads/VideoNetwork.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/device/Device.h"
#include "platform/services/GameServices.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ads_test {

using namespace platform;

/// Loads answer on the next frame, always filled; videos last one second.
inline AdSimulation quickAds(AdOutcome outcome = AdOutcome::PlayerChooses) {
    return {.fillRate = 1.0f, .loadDelaySeconds = 0.0f, .videoSeconds = 1.0f, .outcome = outcome};
}

class AdNetworkTest : public ::testing::Test {
public: // the cases of table-driven tests reach in too
    Engine engine;
    HeadlessRunner runner{engine};
    GameServices services = provideGameServices(engine, {.preferences = {}, .ads = quickAds()});
    BannerNetwork& banners = services.bannerNetwork;
    VideoNetwork& videos = services.videoNetwork;
    SplashNetwork& splash = services.splashNetwork;
    std::vector<std::string> opened; // links the device was asked to open
    /// What the ad objects raised, in order, as "name" or "name(detail)".
    std::vector<std::string> events;
    /// Ad objects a test holds, as the game would.
    std::vector<std::shared_ptr<void>> keep;

    AdNetworkTest() {
        services.device.setLinkLauncher([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }

    void simulate(const AdSimulation& simulation) {
        banners.setSimulation(simulation);
        videos.setSimulation(simulation);
        splash.setSimulation(simulation);
    }

    /// Notes the event's name each time it is raised.
    template <class... Args>
    void record(AdEvent<Args...>& event, const std::string& name) {
        event.add([this, name](const Args&...) { events.push_back(name); });
    }

    void recordAll(InterstitialAd& ad) {
        record(ad.onAdLoaded, "loaded");
        ad.onAdFailedToLoad.add(
            [this](const AdError& e) { events.push_back("failedToLoad(" + e.message + ")"); });
        record(ad.onAdOpening, "opening");
        record(ad.onAdClosed, "closed");
        record(ad.onAdLeftApplication, "leftApplication");
    }

    void recordAll(RewardedAd& ad) {
        record(ad.onAdLoaded, "loaded");
        ad.onAdFailedToLoad.add(
            [this](const AdError& e) { events.push_back("failedToLoad(" + e.message + ")"); });
        record(ad.onAdOpening, "opening");
        ad.onAdFailedToShow.add([this](const AdError&) { events.push_back("failedToShow"); });
        ad.onUserEarnedReward.add([this](const Reward& r) {
            events.push_back("earned(" + std::to_string(r.amount) + " " + r.type + ")");
        });
        record(ad.onAdClosed, "closed");
    }

    void recordAll(SplashAd& ad) {
        record(ad.onAdLoaded, "loaded");
        ad.onAdFailedToLoad.add(
            [this](const std::string& message) { events.push_back("failedToLoad(" + message + ")"); });
        record(ad.onAdShown, "shown");
        record(ad.onAdClosed, "closed");
        record(ad.onAdClicked, "clicked");
        record(ad.onVideoCompleted, "videoCompleted");
    }

    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    /// The ad view of that root name is on the screen.
    bool onScreen(const std::string& root) const {
        const GameObject* object = engine.find(root);
        return object && object->activeInHierarchy();
    }

    float timeScale() const { return engine.time().timeScale(); }
    float volume() const { return services.audio.masterVolume(); }
};

} // namespace ads_test
