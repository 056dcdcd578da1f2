/*
 * Serves splash ads, ad objects and the exit ad from one network core that this object owns. Ad
 * objects refer to the core weakly, and their load answers and events come out when pollInput runs
 * the core's delivery. The splash goes another way: it is built inside the call, with no ad object
 * and no callbacks.
 */
#include "platform/ads/SplashNetwork.h"

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdViews.h"
#include "platform/core/Color.h"

#include <array>
#include <string>
#include <utility>

namespace platform {

namespace {

// Indexed by the theme number, so the order matters. Too few rows would still compile and leave
// default colours at the end.
constexpr std::array<Color, SplashNetwork::kTemplateThemes> kThemeColours{{
    {0.05f, 0.1f, 0.35f, 1.0f},  // deep blue
    {0.3f, 0.55f, 0.85f, 1.0f},  // sky
    {0.35f, 0.35f, 0.38f, 1.0f}, // ash
    {0.6f, 0.15f, 0.05f, 1.0f},  // ember
    {0.1f, 0.1f, 0.12f, 1.0f},   // night
    {0.05f, 0.35f, 0.4f, 1.0f},  // sea
}};

} // namespace

SplashNetwork::SplashNetwork(Engine& engine, AdScreenCover& cover, const AdSimulation& simulation)
    : core_(std::make_shared<AdNetworkCore>(engine, cover, "splash network", simulation)) {}

SplashNetwork::~SplashNetwork() = default;

void SplashNetwork::setUserConsent(std::string type, bool granted, std::int64_t timestampMillis) {
    consents_.push_back({std::move(type), granted, timestampMillis});
}

SplashAdPtr SplashNetwork::createAd() {
    return std::make_shared<SplashAd>(core_);
}

void SplashNetwork::showSplash(const SplashSettings& settings) {
    int theme = settings.templateTheme;
    // Checked before the number is used as an index: 5 is the last one accepted, while 6 or -1
    // becomes 0.
    if (theme < 0 || theme >= kTemplateThemes) {
        core_->warn("no splash template theme " + std::to_string(theme) + "; theme 0 instead");
        theme = 0;
    }
    // The fill is not drawn when the outcome is already Failed.
    if (core_->simulation().outcome == AdOutcome::Failed || !core_->drawFill()) {
        core_->warn("no splash ad to show");
        return;
    }
    buildSplashView(core_->engine(), core_->adCopy(false), kThemeColours[static_cast<std::size_t>(theme)],
                    kSplashSeconds, {});
}

void SplashNetwork::onBackPressed() {
    // The network's own exit ad: an interstitial as soon as one loads.
    SplashAdPtr exitAd = createAd();
    // The handler is stored in the ad's own event, so a strong pointer here would keep the ad
    // alive for good. Once this function returns, the pending load's callback holds the ad.
    exitAd->onAdLoaded.add([weak = std::weak_ptr<SplashAd>(exitAd)] {
        if (SplashAdPtr ad = weak.lock(); ad && ad->isReady()) ad->showAd("exit");
    });
    exitAd->loadAd(AdType::Automatic);
}

const AdSimulation& SplashNetwork::simulation() const {
    return core_->simulation();
}

void SplashNetwork::setSimulation(const AdSimulation& simulation) {
    core_->setSimulation(simulation);
}

void SplashNetwork::pollInput(Engine& /*engine*/) {
    core_->deliverDueEvents();
}

} // namespace platform
