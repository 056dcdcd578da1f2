#pragma once
// The game's side of the banner network: it owns the banner view, the interstitial and the
// rewarded ad of the network's client, and is made by its own accessor, not placed in a scene.
//
// Every shown interstitial or rewarded ad is replaced at once by a newly requested one; nothing is
// reloaded after a failure or a close. Its reward handlers pay the live main menu (MenuRewards.h),
// since nothing ever sets its MainInstance.

#include "ads/BannerSizeAndPosition.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/core/Reference.h"

#include <memory>
#include <string>

class RewardedMenu;

namespace platform {
class Engine;
}

class BannerNetworkAdapter : public std::enable_shared_from_this<BannerNetworkAdapter> {
public:
    /// The adapter of this engine's banner network, made on first use.
    static BannerNetworkAdapter& Instance(platform::Engine& engine);
    /// Forgets the adapter and its ads (tests start each run afresh).
    static void ResetInstance();

    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::shared_ptr<platform::BannerView> bannerView;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    BannerSizeAndPosition bannerType = BannerSizeAndPosition::BannerBottomCenter;
    platform::Ref<RewardedMenu> MainInstance;

    explicit BannerNetworkAdapter(platform::Engine& engine);
    BannerNetworkAdapter(const BannerNetworkAdapter&) = delete;
    BannerNetworkAdapter& operator=(const BannerNetworkAdapter&) = delete;

    void InitializeBannerNetwork(std::string bannerUnitId, std::string interstitialUnitId,
                                 std::string rewardedUnitId, BannerSizeAndPosition type);
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    /// The interstitial of the moment is loaded and can be shown.
    bool IsInterstitialLoaded() const;
    void ShowInterstitial();
    void ShowRewardedAd();

    // ---- Banner events ----
    void HandleAdLoaded();
    void HandleFailedToReceiveAd(const platform::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // ---- Interstitial events ----
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const platform::AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // ---- Rewarded ad events ----
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const platform::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const platform::AdError& error);
    void HandleUserEarnedReward(const platform::Reward& reward);
    void HandleRewardedAdClosed();

private:
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    /// A handler that reaches this adapter only while it lives.
    template <class... Args>
    auto handler(void (BannerNetworkAdapter::*method)(Args...));

    platform::Engine* engine_;
};
