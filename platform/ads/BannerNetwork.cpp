/*
 * Creates the network's ad objects and delivers their events. The ads it makes are given one
 * shared core, which also holds the simulation settings; banners and interstitials keep only a
 * weak pointer to it, so they do not hold it alive after the network is gone. Events and load
 * answers queued in the core come out in pollInput(), at the engine's input step.
 */
#include "platform/ads/BannerNetwork.h"

#include "platform/ads/AdNetworkCore.h"

#include <utility>

namespace platform {

namespace {

constexpr Vector2 kStandardBanner{320.0f, 50.0f};
constexpr float kSmartBannerHeight = 50.0f;

} // namespace

BannerNetwork::BannerNetwork(Engine& engine, AdScreenCover& cover, const AdSimulation& simulation)
    : core_(std::make_shared<AdNetworkCore>(engine, cover, "banner network", simulation)) {}

BannerNetwork::~BannerNetwork() = default;

std::shared_ptr<BannerView> BannerNetwork::createBannerView(std::string unitId, AdSize size,
                                                            AdPosition position) {
    return std::make_shared<BannerView>(core_, std::move(unitId), size, position);
}

std::shared_ptr<InterstitialAd> BannerNetwork::createInterstitial(std::string unitId) {
    return std::make_shared<InterstitialAd>(core_, std::move(unitId));
}

std::shared_ptr<RewardedAd> BannerNetwork::createRewardedAd(std::string unitId) {
    return std::make_shared<RewardedAd>(core_, std::move(unitId));
}

const AdSimulation& BannerNetwork::simulation() const {
    return core_->simulation();
}

void BannerNetwork::setSimulation(const AdSimulation& simulation) {
    // An interstitial reads the settings again when it is shown, so a change here also affects one
    // that has already loaded.
    core_->setSimulation(simulation);
}

bool BannerNetwork::isTestUnit(std::string_view unitId) {
    return unitId == kTestBannerUnitId || unitId == kTestInterstitialUnitId || unitId == kTestRewardedUnitId;
}

UiRect BannerNetwork::bannerRect(AdSize size, AdPosition position) {
    const bool top =
        position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
    const float x = position == AdPosition::TopLeft || position == AdPosition::BottomLeft     ? 0.0f
                    : position == AdPosition::TopRight || position == AdPosition::BottomRight ? 1.0f
                                                                                              : 0.5f;
    const float y = top ? 0.0f : 1.0f;
    // Anchors from 0 to 1 stretch the strip over the full width, so TopLeft, Top and TopRight all
    // look the same at this size.
    if (size == AdSize::SmartBanner)
        return UiRect{{0.0f, y}, {1.0f, y}, {x, y}, {}, {0.0f, kSmartBannerHeight}};
    // The same point serves as anchor and pivot: BottomRight gives (1, 1), which puts the strip's
    // own bottom right corner on the screen's with no offset.
    return UiRect::anchored({x, y}, {}, kStandardBanner, {x, y});
}

void BannerNetwork::pollInput(Engine& /*engine*/) {
    core_->deliverDueEvents();
}

} // namespace platform
