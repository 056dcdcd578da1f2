#pragma once
/// The splash network's client: a splash ad at launch, interstitials of several types, an offer
/// wall and rewarded videos, all through ad objects that the network creates (SplashAd.h). One
/// per engine, as a service (`engine.service<platform::SplashNetwork>()`).
///
/// A stand-in for the network's phone SDK, which this machine does not have, simulated by the
/// settings of AdSimulation: loads answer after the load delay, filled by the fill rate, and
/// shown ads appear as the views of AdViews.h. The user's consent is recorded here and nowhere
/// else: nothing is sent.
///
///     auto ad = network.createAd();
///     ad->onAdLoaded.add([weak = std::weak_ptr(ad)] { if (auto a = weak.lock()) a->showAd(); });
///     ad->loadAd(platform::AdType::Rewarded);
///
/// Handlers that need their own ad object should hold it weakly, or the ad keeps itself alive.
///
/// Limits: main thread only. The splash ad shows at once when asked (it covers the launch while
/// the network loads), unless the fill rate finds nothing or the outcome is Failed.

#include "platform/ads/AdSimulation.h"
#include "platform/ads/SplashAd.h"
#include "platform/core/EngineHooks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AdNetworkCore;
class AdScreenCover;
class Engine;

/// What the player agreed to, as the game told the network.
struct SplashConsent {
    std::string type;
    bool granted = false;
    /// Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t timestampMillis = 0;
};

/// The look of the splash ad: one of the network's templates.
struct SplashSettings {
    /// 0 to kTemplateThemes - 1; any other is taken as 0, with a warning.
    int templateTheme = 0;
};

class SplashNetwork : public EngineHooks {
public:
    static constexpr int kTemplateThemes = 6;
    /// How long the splash ad stays unless the player closes it, in unscaled seconds.
    static constexpr float kSplashSeconds = 4.0f;

    SplashNetwork(Engine& engine, AdScreenCover& cover, const AdSimulation& simulation = {});
    ~SplashNetwork() override;
    SplashNetwork(const SplashNetwork&) = delete;
    SplashNetwork& operator=(const SplashNetwork&) = delete;

    /// Recorded, never transmitted.
    void setUserConsent(std::string type, bool granted, std::int64_t timestampMillis);
    const std::vector<SplashConsent>& recordedConsents() const { return consents_; }

    SplashAdPtr createAd();
    void showSplash(const SplashSettings& settings);
    /// The player pressed back: the network shows an exit ad of its own once one loads.
    void onBackPressed();

    const AdSimulation& simulation() const;
    void setSimulation(const AdSimulation& simulation);

    /// Delivers the events that have come due.
    void pollInput(Engine& engine) override;

private:
    std::shared_ptr<AdNetworkCore> core_;
    std::vector<SplashConsent> consents_;
};

} // namespace platform
