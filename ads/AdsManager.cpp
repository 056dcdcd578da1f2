#include "ads/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"

using namespace platform;

Ref<AdsManager>& AdsManager::registered() {
    static Ref<AdsManager> instance;
    return instance;
}

AdsManager* AdsManager::Instance(Engine& engine) {
    Ref<AdsManager>& instance = registered();
    if (!instance) {
        instance = engine.findObjectOfType<AdsManager>();
        // The ad manager outlives the scene that brought it.
        if (instance) engine.scenes().dontDestroyOnLoad(instance->gameObject());
    }
    return instance.get();
}

void AdsManager::ResetInstance() {
    registered().reset();
}

// No ad network is connected yet: nothing to hide or show.
void AdsManager::HideBanner() {}

void AdsManager::ShowInterstitialAd() {}

void AdsManager::ShowVideoNetworkRewardedAd() {}

void AdsManager::ShowBannerNetworkRewardedVideoAd() {}

void AdsManager::ShowSplashNetworkRewardedVideo() {}
