#pragma once
/// The banner network's client: banners, interstitials and rewarded videos, each an ad object
/// that the network creates, that the game loads with an AdRequest and shows, and whose events
/// (AdEvent) the game attaches handlers to. One per engine, as a service
/// (`engine.service<platform::BannerNetwork>()`).
///
/// A stand-in for the network's phone SDK, which this machine does not have, simulated by the
/// settings of AdSimulation: a load answers after the load delay, filled by the fill rate (an
/// empty unit id never fills); a shown ad appears as a view of AdViews.h and reports its events a
/// frame or more after the call or the press that caused them, at the input step of a frame.
/// Units whose id is one of the test ids below are labelled as test ads. Clicking an ad opens
/// nothing.
///
///     auto banner = network.createBannerView(platform::BannerNetwork::kTestBannerUnitId,
///                                            platform::AdSize::Banner, platform::AdPosition::Bottom);
///     banner->onAdLoaded.add([] { ... });
///     banner->loadAd({});
///
/// Limits: main thread only. Ad objects outlive the network harmlessly: once it is gone they do
/// nothing and raise nothing.

#include "platform/ads/AdSimulation.h"
#include "platform/ads/BannerAdTypes.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/EngineHooks.h"
#include "platform/ui/UiRect.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AdNetworkCore;
class AdScreenCover;
class Engine;

class BannerNetwork : public EngineHooks {
public:
    /// The network's published test units: they always serve test ads.
    static constexpr std::string_view kTestBannerUnitId = "banner-network-test/banner";
    static constexpr std::string_view kTestInterstitialUnitId = "banner-network-test/interstitial";
    static constexpr std::string_view kTestRewardedUnitId = "banner-network-test/rewarded";

    BannerNetwork(Engine& engine, AdScreenCover& cover, const AdSimulation& simulation = {});
    ~BannerNetwork() override;
    BannerNetwork(const BannerNetwork&) = delete;
    BannerNetwork& operator=(const BannerNetwork&) = delete;

    std::shared_ptr<BannerView> createBannerView(std::string unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> createRewardedAd(std::string unitId);

    const AdSimulation& simulation() const;
    void setSimulation(const AdSimulation& simulation);

    static bool isTestUnit(std::string_view unitId);
    /// Where a banner of that size sits at that position, in the UI's reference pixels.
    static UiRect bannerRect(AdSize size, AdPosition position);

    /// Delivers the events that have come due.
    void pollInput(Engine& engine) override;

private:
    std::shared_ptr<AdNetworkCore> core_;
};

} // namespace platform
