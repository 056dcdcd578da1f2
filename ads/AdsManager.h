#pragma once
// The ad manager: one for the whole run, reached through Instance(). It starts the three ad
// networks once, when it starts, and offers one operation per kind of ad: banners at twelve sizes
// and places, interstitials, plain and rewarded videos, several with a fixed order in which one
// network stands in for another. A rewarded video played to its end pays 100 coins into the main
// menu's balance; where no ad manager was ever placed (a level started on its own, a test)
// Instance() finds none and the callers simply show no ad.
//
// Callers decide whether an ad is wanted; the ad manager never reads the saved settings.
//
// Sources by concern: AdsManager.cpp (lifetime, launch, banners, interstitials),
// AdsManagerVideos.cpp (videos and their results, the splash network's ads, the fallbacks).

#include "ads/BannerSizeAndPosition.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/ads/SplashNetwork.h"
#include "platform/ads/VideoNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Reference.h"

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

class BannerNetworkAdapter;
class RewardedMenu;

class AdsManager : public platform::Component {
public:
    /// The game's id at the video network.
    static constexpr std::string_view kVideoNetworkGameId = "zombie-siege";

    /// The single ad manager: the one already registered, else the first found in the loaded
    /// scenes, which from then on survives scene loads. Null when there is none.
    static AdsManager* Instance(platform::Engine& engine);
    /// Forgets the registered ad manager and the banner network's adapter (tests start each run
    /// afresh).
    static void ResetInstance();

    BannerNetworkAdapter* bannerNetwork = nullptr;
    bool IsBannerNetworkTestAds = false;
    bool IsVideoNetworkTestAds = false;
    BannerSizeAndPosition bannerSizePos = BannerSizeAndPosition::BannerBottomCenter;
    std::string bannerId{platform::BannerNetwork::kTestBannerUnitId};
    std::string interstitialId{platform::BannerNetwork::kTestInterstitialUnitId};
    std::string bannerNetworkRewardedVideoId{platform::BannerNetwork::kTestRewardedUnitId};
    std::string VideoNetworkGameId{kVideoNetworkGameId};
    std::string VideoNetworkRewardedVideoPlacementId;
    std::string placementId = "rewardedVideo";
    platform::SplashAdPtr SplashNetworkAllAds;
    platform::Ref<RewardedMenu> MainInstance;

    // ---- Launch ----
    void ShowSplashNetworkInitialization();
    void ShowSplashNetworkSplashScreen();
    void InitBannerNetwork(const std::string& rewardedUnitId);

    // ---- Banners ----
    void ShowBanner();
    void HideBanner();
    void ShowBannerAtTopCenter();
    void ShowBannerAtTopRight();
    void ShowBannerAtTopLeft();
    void ShowBannerAtBottomCenter();
    void ShowBannerAtBottomRight();
    void ShowBannerAtBottomLeft();
    void ShowSmartBannerAtTopCenter();
    void ShowSmartBannerAtTopRight();
    void ShowSmartBannerAtTopLeft();
    void ShowSmartBannerAtBottomCenter();
    void ShowSmartBannerAtBottomRight();
    void ShowSmartBannerAtBottomLeft();
    void ShowSplashNetworkBannerAtTopCenter();
    void ShowSplashNetworkBannerAtBottomCenter();
    void HideSplashNetworkBanner();

    // ---- Interstitials and videos ----
    void ShowInterstitialAd();
    void ShowVideoNetworkAd();
    void ShowAd();
    void HandleShowResult(platform::ShowResult result);
    void ShowVideoNetworkRewardedAd();
    void ShowRewardedAd();
    void HandleShowRewardedResult(platform::ShowResult result);
    void ShowBannerNetworkRewardedVideoAd();
    void ShowSplashNetworkRewardedVideo();

    // ---- One network standing in for another ----
    void ShowVideoNetworkOrInterstitialAd();
    void ShowInterstitialOrVideoNetworkAd();
    void ShowVideoNetworkRewardedOrBannerNetworkRewardedOrSplashNetworkRewarded();
    void ShowBannerNetworkRewardedOrVideoNetworkRewardedOrSplashNetworkRewarded();
    void ShowSplashNetworkRewardedOrBannerNetworkRewardedOrVideoNetworkRewarded();

    // ---- The splash network ----
    void ShowSplashNetworkSplashAndQuite();
    void ShowSplashNetworkInterstitial();

    const platform::HandlerTable* handlers() const override;

protected:
    void awake() override;
    void start() override;

private:
    static platform::Ref<AdsManager>& registered();

    void requestBanner(BannerSizeAndPosition kind);
    /// Readiness as the fallbacks ask it: the video network's default placement, the adapter's
    /// rewarded ad, the preloaded splash-network ad.
    bool videoNetworkReady() const;
    bool bannerNetworkRewardedLoaded() const;
    bool splashNetworkReady() const;
    RewardedMenu* liveMenu();
};
