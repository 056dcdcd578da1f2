#pragma once
// The ad manager: one for the whole run, reached through Instance(). Levels and menus ask it for
// banners and interstitials; where no ad manager was ever placed (a level started on its own, a
// test) Instance() finds none and the callers simply show no ad.
//
// For now it only answers the calls of the level's panels; the ad networks join it later.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

namespace platform {
class Engine;
}

class AdsManager : public platform::Component {
public:
    /// The single ad manager: the one already registered, else the first found in the loaded
    /// scenes, which from then on survives scene loads. Null when there is none.
    static AdsManager* Instance(platform::Engine& engine);
    /// Forgets the registered ad manager (tests start each level afresh).
    static void ResetInstance();

    void HideBanner();
    void ShowInterstitialAd();
    void ShowVideoNetworkRewardedAd();
    void ShowBannerNetworkRewardedVideoAd();
    void ShowSplashNetworkRewardedVideo();

private:
    static platform::Ref<AdsManager>& registered();
};
