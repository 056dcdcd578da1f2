/*
 * Keeps one ad manager registered across scene loads, launches the ad networks from it and passes
 * banner and interstitial requests on to the banner network's adapter. Either awake() or
 * Instance() registers the first manager met, and start() lets only that one launch. The adapter
 * pointer stays null until InitBannerNetwork() has run, so a banner or interstitial request made
 * earlier does nothing. Buttons reach the operations by name through the table at the end.
 */
#include "ads/AdsManager.h"

#include "ads/BannerNetworkAdapter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"

#include <chrono>
#include <cstdint>

using namespace platform;

// ---- The single instance ----

Ref<AdsManager>& AdsManager::registered() {
    // Built on the first call and returned by reference, so that Instance(), awake() and
    // ResetInstance() all change the same registration.
    static Ref<AdsManager> instance;
    return instance;
}

AdsManager* AdsManager::Instance(Engine& engine) {
    Ref<AdsManager>& instance = registered();
    // While nothing is registered each call searches again, so a manager that a later scene brings
    // is still found.
    if (!instance) {
        instance = engine.findObjectOfType<AdsManager>();
        // The ad manager outlives the scene that brought it.
        if (instance) engine.scenes().dontDestroyOnLoad(instance->gameObject());
    }
    return instance.get();
}

// Only the registrations are dropped and no game object is destroyed here; the next Instance()
// call searches the scenes again.
void AdsManager::ResetInstance() {
    registered().reset();
    BannerNetworkAdapter::ResetInstance();
}

void AdsManager::awake() {
    Ref<AdsManager>& instance = registered();
    // Instance() may have registered this very object before its awake() ran. Then neither branch
    // applies and the object simply stays.
    if (!instance) {
        instance = this;
        engine().scenes().dontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        // A later scene's copy: the first one already serves the whole run.
        engine().destroy(gameObject());
    }
}

// ---- Launch ----

void AdsManager::start() {
    // Only the registered manager launches. A second copy coming through here would initialise the
    // networks again and replace the adapter's ads.
    if (registered().get() != this) return;
    ShowSplashNetworkInitialization();
    ShowSplashNetworkSplashScreen();
    // The swap has to come before InitBannerNetwork(), which hands the ids on. The fields start
    // out with the same test ids, so the flag only matters where they were set to something else.
    if (IsBannerNetworkTestAds) {
        bannerId = BannerNetwork::kTestBannerUnitId;
        interstitialId = BannerNetwork::kTestInterstitialUnitId;
        bannerNetworkRewardedVideoId = BannerNetwork::kTestRewardedUnitId;
    }
    InitBannerNetwork(bannerNetworkRewardedVideoId);
    // The pointer is tested before isSupported(), so a platform without this service just skips
    // the step.
    if (VideoNetwork* video = engine().service<VideoNetwork>(); video && video->isSupported())
        video->initialize(VideoNetworkGameId, IsVideoNetworkTestAds);
}

void AdsManager::ShowSplashNetworkInitialization() {
    SplashNetwork* splash = engine().service<SplashNetwork>();
    if (!splash) return;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Whole milliseconds, cut off and not rounded: 1.9996 seconds after the epoch gives 1999.
    const std::int64_t nowMillis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Consent is passed on before the ad below is created, so none of this method's loads goes out
    // ahead of it.
    splash->setUserConsent("pas", true, nowMillis);
    // One ad object takes all five loads and is kept in the field for splashNetworkReady() to ask.
    // Without a splash network the field stays null, which counts as not ready.
    SplashNetworkAllAds = splash->createAd();
    for (AdType type :
         {AdType::Automatic, AdType::FullScreen, AdType::OfferWall, AdType::Rewarded, AdType::Video})
        SplashNetworkAllAds->loadAd(type);
}

void AdsManager::ShowSplashNetworkSplashScreen() {
    if (SplashNetwork* splash = engine().service<SplashNetwork>()) splash->showSplash({.templateTheme = 3});
}

// The rewarded id comes from the argument, the other two ids and the banner kind from the fields.
// The adapter belongs to its own accessor and the pointer kept here does not own it. A second call
// with the same engine reuses the adapter but requests all its ads anew.
void AdsManager::InitBannerNetwork(const std::string& rewardedUnitId) {
    bannerNetwork = &BannerNetworkAdapter::Instance(engine());
    bannerNetwork->InitializeBannerNetwork(bannerId, interstitialId, rewardedUnitId, bannerSizePos);
}

// ---- Banners ----

void AdsManager::requestBanner(BannerSizeAndPosition kind) {
    // All twelve placements below come through here.
    if (!bannerNetwork) return;
    // Must be set first, because RequestBanner() reads the size and place from it. The starting
    // choice in bannerSizePos is left as it was.
    bannerNetwork->bannerType = kind;
    // Replaces the current banner view with a new one, even when the same place is asked for twice
    // in a row.
    bannerNetwork->RequestBanner();
}

// Shows the view already requested, without a new request, unlike the ShowBannerAt operations.
void AdsManager::ShowBanner() {
    if (bannerNetwork) bannerNetwork->ShowBanner();
}

// The view is kept, so ShowBanner() can address the same one later.
void AdsManager::HideBanner() {
    if (bannerNetwork) bannerNetwork->HideBanner();
}

void AdsManager::ShowBannerAtTopCenter() {
    requestBanner(BannerSizeAndPosition::BannerTopCenter);
}

void AdsManager::ShowBannerAtTopRight() {
    requestBanner(BannerSizeAndPosition::BannerTopRight);
}

void AdsManager::ShowBannerAtTopLeft() {
    requestBanner(BannerSizeAndPosition::BannerTopLeft);
}

// Value 3: below 6, so the standard size, and entry 3 of the positions, the bottom centre.
void AdsManager::ShowBannerAtBottomCenter() {
    requestBanner(BannerSizeAndPosition::BannerBottomCenter);
}

void AdsManager::ShowBannerAtBottomRight() {
    requestBanner(BannerSizeAndPosition::BannerBottomRight);
}

void AdsManager::ShowBannerAtBottomLeft() {
    requestBanner(BannerSizeAndPosition::BannerBottomLeft);
}

void AdsManager::ShowSmartBannerAtTopCenter() {
    requestBanner(BannerSizeAndPosition::SmartBannerTopCenter);
}

void AdsManager::ShowSmartBannerAtTopRight() {
    requestBanner(BannerSizeAndPosition::SmartBannerTopRight);
}

void AdsManager::ShowSmartBannerAtTopLeft() {
    requestBanner(BannerSizeAndPosition::SmartBannerTopLeft);
}

void AdsManager::ShowSmartBannerAtBottomCenter() {
    requestBanner(BannerSizeAndPosition::SmartBannerBottomCenter);
}

// Value 10: not below 6, so the smart size, and 10 % 6 = 4 gives the bottom right, the same place
// as the standard banner with value 4.
void AdsManager::ShowSmartBannerAtBottomRight() {
    requestBanner(BannerSizeAndPosition::SmartBannerBottomRight);
}

void AdsManager::ShowSmartBannerAtBottomLeft() {
    requestBanner(BannerSizeAndPosition::SmartBannerBottomLeft);
}

// The splash network shows no banners of ours: asking for one only hides the banner network's.
void AdsManager::ShowSplashNetworkBannerAtTopCenter() {
    HideBanner();
}

void AdsManager::ShowSplashNetworkBannerAtBottomCenter() {
    HideBanner();
}

// Nothing to hide, since the two operations above never put up a splash-network banner. The name
// still resolves through handlers().
void AdsManager::HideSplashNetworkBanner() {}

// ---- Interstitials ----

void AdsManager::ShowInterstitialAd() {
    // The adapter checks whether the interstitial is loaded and only logs when it is not.
    if (bannerNetwork) bannerNetwork->ShowInterstitial();
}

// ---- Operations by name, for the scenes' buttons ----

const HandlerTable* AdsManager::handlers() const {
    // Built once and shared by every instance; being static, it outlives the returned pointer's
    // use. The keys are plain text, so renaming a method does not rename its key, and a button
    // that uses the old name depends on that key. The two result handlers are not listed because
    // the video network's callbacks call them directly with a result.
    static const auto table = HandlerTable::of<AdsManager>({
        {"ShowBanner", &AdsManager::ShowBanner},
        {"HideBanner", &AdsManager::HideBanner},
        {"ShowBannerAtTopCenter", &AdsManager::ShowBannerAtTopCenter},
        {"ShowBannerAtTopRight", &AdsManager::ShowBannerAtTopRight},
        {"ShowBannerAtTopLeft", &AdsManager::ShowBannerAtTopLeft},
        {"ShowBannerAtBottomCenter", &AdsManager::ShowBannerAtBottomCenter},
        {"ShowBannerAtBottomRight", &AdsManager::ShowBannerAtBottomRight},
        {"ShowBannerAtBottomLeft", &AdsManager::ShowBannerAtBottomLeft},
        {"ShowSmartBannerAtTopCenter", &AdsManager::ShowSmartBannerAtTopCenter},
        {"ShowSmartBannerAtTopRight", &AdsManager::ShowSmartBannerAtTopRight},
        {"ShowSmartBannerAtTopLeft", &AdsManager::ShowSmartBannerAtTopLeft},
        {"ShowSmartBannerAtBottomCenter", &AdsManager::ShowSmartBannerAtBottomCenter},
        {"ShowSmartBannerAtBottomRight", &AdsManager::ShowSmartBannerAtBottomRight},
        {"ShowSmartBannerAtBottomLeft", &AdsManager::ShowSmartBannerAtBottomLeft},
        {"ShowSplashNetworkBannerAtTopCenter", &AdsManager::ShowSplashNetworkBannerAtTopCenter},
        {"ShowSplashNetworkBannerAtBottomCenter", &AdsManager::ShowSplashNetworkBannerAtBottomCenter},
        {"HideSplashNetworkBanner", &AdsManager::HideSplashNetworkBanner},
        {"ShowInterstitialAd", &AdsManager::ShowInterstitialAd},
        {"ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd},
        {"ShowAd", &AdsManager::ShowAd},
        {"ShowVideoNetworkRewardedAd", &AdsManager::ShowVideoNetworkRewardedAd},
        {"ShowRewardedAd", &AdsManager::ShowRewardedAd},
        {"ShowBannerNetworkRewardedVideoAd", &AdsManager::ShowBannerNetworkRewardedVideoAd},
        {"ShowSplashNetworkRewardedVideo", &AdsManager::ShowSplashNetworkRewardedVideo},
        {"ShowVideoNetworkOrInterstitialAd", &AdsManager::ShowVideoNetworkOrInterstitialAd},
        {"ShowInterstitialOrVideoNetworkAd", &AdsManager::ShowInterstitialOrVideoNetworkAd},
        {"ShowVideoNetworkRewardedOrBannerNetworkRewardedOrSplashNetworkRewarded",
         &AdsManager::ShowVideoNetworkRewardedOrBannerNetworkRewardedOrSplashNetworkRewarded},
        {"ShowBannerNetworkRewardedOrVideoNetworkRewardedOrSplashNetworkRewarded",
         &AdsManager::ShowBannerNetworkRewardedOrVideoNetworkRewardedOrSplashNetworkRewarded},
        {"ShowSplashNetworkRewardedOrBannerNetworkRewardedOrVideoNetworkRewarded",
         &AdsManager::ShowSplashNetworkRewardedOrBannerNetworkRewardedOrVideoNetworkRewarded},
        {"ShowSplashNetworkSplashAndQuite", &AdsManager::ShowSplashNetworkSplashAndQuite},
        {"ShowSplashNetworkInterstitial", &AdsManager::ShowSplashNetworkInterstitial},
    });
    return &table;
}
