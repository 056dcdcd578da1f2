// The ad manager's videos and their results, the splash network's ads, and the orders in which one
// network stands in for another.

#include "ads/AdsManager.h"
#include "ads/BannerNetworkAdapter.h"
#include "ads/MenuRewards.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <memory>

using namespace platform;

namespace {

// Created once per run and attached to every splash-network interstitial: they only log.
struct SplashInterstitialLog {
    AdEvent<>::Handler shown;
    AdEvent<>::Handler closed;
    AdEvent<>::Handler clicked;
    AdEvent<>::Handler videoCompleted;
    // Takes the network's message, hence the different event type.
    AdEvent<std::string>::Handler failedToLoad;
};

const SplashInterstitialLog& splashInterstitialLog() {
    // The handlers are matched to the fields by position. The first four share one type, so
    // swapping two of them would still compile and log the wrong event.
    static const SplashInterstitialLog handlers{
        [] { log::info("Splash network interstitial shown"); },
        [] { log::info("Splash network interstitial closed"); },
        [] { log::info("Splash network interstitial clicked"); },
        [] { log::info("Splash network interstitial video completed"); },
        [](const std::string& message) {
            log::info("Splash network interstitial failed to load: " + message);
        },
    };
    return handlers;
}

} // namespace

// The result can be null, so callers test it before they pay, refresh or show an error.
RewardedMenu* AdsManager::liveMenu() {
    return liveMainMenu(engine(), MainInstance);
}

// ---- Plain videos ----

void AdsManager::ShowVideoNetworkAd() {
    ShowAd();
}

// Whichever placement plays, the callback decides about payment: this one leads to
// HandleShowResult(), which only logs, so no coins are paid on this path.
void AdsManager::ShowAd() {
    VideoNetwork* video = engine().service<VideoNetwork>();
    if (!video) return;
    // The result may come after this manager is gone, so the callback holds a Ref and tests it
    // before use.
    video->show(placementId, {.resultCallback = [self = Ref<AdsManager>(this)](ShowResult result) {
                    if (self) self->HandleShowResult(result);
                }});
}

void AdsManager::HandleShowResult(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        log::error("Video failed to show");
        break;
    case ShowResult::Skipped:
        log::warning("Video was skipped - Do NOT reward the player");
        break;
    // Despite the wording of the message, nothing is paid here; HandleShowRewardedResult() is the
    // one that pays.
    case ShowResult::Finished:
        log::info("Video completed - Offer a reward to the player");
        break;
    }
}

// ---- Rewarded videos ----

void AdsManager::ShowVideoNetworkRewardedAd() {
    ShowRewardedAd();
}

// Differs from ShowAd() in its placement and in the handler that gets the result. Readiness is not
// tested here; the fallback methods ask videoNetworkReady() before calling.
void AdsManager::ShowRewardedAd() {
    VideoNetwork* video = engine().service<VideoNetwork>();
    if (!video) return;
    video->show(VideoNetworkRewardedVideoPlacementId,
                {.resultCallback = [self = Ref<AdsManager>(this)](ShowResult result) {
                    if (self) self->HandleShowRewardedResult(result);
                }});
}

void AdsManager::HandleShowRewardedResult(ShowResult result) {
    // Looked up when the result arrives, not when the video starts, so the menu is the one live at
    // that moment. With no menu the result is only logged.
    RewardedMenu* menu = liveMenu();
    switch (result) {
    case ShowResult::Failed:
        log::error("Video failed to show");
        if (menu) showNetworkError(*menu);
        break;
    case ShowResult::Skipped:
        log::warning("Video was skipped - Do NOT reward the player");
        // Refreshes the display without paying. Only the Finished case may reach
        // payRewardedVideo().
        if (menu) refreshCoins(*menu);
        break;
    case ShowResult::Finished:
        log::info("Video completed - Offer a reward to the player");
        if (menu) payRewardedVideo(*menu);
        break;
    }
}

void AdsManager::ShowBannerNetworkRewardedVideoAd() {
    // The reward comes through the adapter's handlers.
    if (bannerNetwork) bannerNetwork->ShowRewardedAd();
}

// Shows the ad in two steps: this call only creates the ad and asks for it, and the loaded event
// below shows it later. Payment waits for the completed event.
void AdsManager::ShowSplashNetworkRewardedVideo() {
    SplashNetwork* splash = engine().service<SplashNetwork>();
    if (!splash) return;
    // A new ad each time; the preloaded one only answers whether the network has ads.
    const SplashAdPtr ad = splash->createAd();
    // Weak: a handler holding its own ad would keep it alive for ever.
    ad->onAdLoaded.add([weak = std::weak_ptr<SplashAd>(ad)] {
        // lock() gives null once the ad has been released, and then there is nothing to show.
        if (const SplashAdPtr loaded = weak.lock(); loaded && loaded->isReady()) loaded->showAd();
    });
    // Holds the manager through a Ref, tested before use, because the video may end after the
    // manager is gone.
    ad->onVideoCompleted.add([self = Ref<AdsManager>(this)] {
        log::info("VideoCompleted");
        if (!self) return;
        if (RewardedMenu* menu = self->liveMenu()) payRewardedVideo(*menu);
    });
    // Comes last, so the handlers are in place before the load can report anything.
    ad->loadAd(AdType::Rewarded);
}

// ---- One network standing in for another ----

bool AdsManager::videoNetworkReady() const {
    const VideoNetwork* video = engine().service<VideoNetwork>();
    // A missing service counts as not ready, which lets the fallbacks move on to the next network.
    return video && video->isReady();
}

bool AdsManager::bannerNetworkRewardedLoaded() const {
    // The order of the tests matters: the adapter is null before launch, and its rewarded ad is
    // null where the network is absent. A true result also proves bannerNetwork is set, which is
    // why the fallbacks use it without another test.
    return bannerNetwork && bannerNetwork->rewardedAd && bannerNetwork->rewardedAd->isLoaded();
}

bool AdsManager::splashNetworkReady() const {
    return SplashNetworkAllAds && SplashNetworkAllAds->isReady();
}

void AdsManager::ShowVideoNetworkOrInterstitialAd() {
    // The interstitial is the last resort and is tried without a test here; if it is not loaded,
    // the adapter logs that.
    if (videoNetworkReady())
        ShowAd();
    else
        ShowInterstitialAd();
}

void AdsManager::ShowInterstitialOrVideoNetworkAd() {
    // Both choices are tested here, so when neither is ready nothing is shown and nothing is
    // logged.
    if (bannerNetwork && bannerNetwork->IsInterstitialLoaded())
        ShowInterstitialAd();
    else if (videoNetworkReady())
        ShowAd();
}

void AdsManager::ShowVideoNetworkRewardedOrBannerNetworkRewardedOrSplashNetworkRewarded() {
    // The first ready network gets the request and the others are not asked. With the video
    // network not ready and the adapter's rewarded ad loaded, the adapter shows its ad. The choice
    // is made once: if that ad then fails, no other network steps in.
    if (videoNetworkReady())
        ShowRewardedAd();
    else if (bannerNetworkRewardedLoaded())
        bannerNetwork->ShowRewardedAd();
    else if (splashNetworkReady())
        ShowSplashNetworkRewardedVideo();
    else
        log::info(" Rewarded Ad is not Loaded. ");
}

void AdsManager::ShowBannerNetworkRewardedOrVideoNetworkRewardedOrSplashNetworkRewarded() {
    // The same three tests with the banner network first; each test must stay paired with its own
    // show call.
    if (bannerNetworkRewardedLoaded())
        bannerNetwork->ShowRewardedAd();
    else if (videoNetworkReady())
        ShowRewardedAd();
    else if (splashNetworkReady())
        ShowSplashNetworkRewardedVideo();
    else
        log::info(" Rewarded Ad is not Loaded. ");
}

void AdsManager::ShowSplashNetworkRewardedOrBannerNetworkRewardedOrVideoNetworkRewarded() {
    // Ready refers to the preloaded ad. The ad shown is a new one, so it still has to load before
    // it appears.
    if (splashNetworkReady())
        ShowSplashNetworkRewardedVideo();
    else if (bannerNetworkRewardedLoaded())
        bannerNetwork->ShowRewardedAd();
    else if (videoNetworkReady())
        ShowRewardedAd();
    else
        log::info(" Rewarded Ad is not Loaded. ");
}

// ---- The splash network ----

void AdsManager::ShowSplashNetworkSplashAndQuite() {
    // What the network shows then is its own affair.
    if (SplashNetwork* splash = engine().service<SplashNetwork>()) splash->onBackPressed();
}

// Works like the rewarded version, shown from the loaded event, but with an automatic ad type and
// no payment.
void AdsManager::ShowSplashNetworkInterstitial() {
    SplashNetwork* splash = engine().service<SplashNetwork>();
    if (!splash) return;
    const SplashAdPtr ad = splash->createAd();
    ad->onAdLoaded.add([weak = std::weak_ptr<SplashAd>(ad)] {
        if (const SplashAdPtr loaded = weak.lock(); loaded && loaded->isReady()) loaded->showAd("myTag");
    });
    ad->loadAd(AdType::Automatic);
    // The shared handlers capture nothing, so one set can serve any number of ads and keeps none
    // of them alive.
    const SplashInterstitialLog& logging = splashInterstitialLog();
    ad->onAdShown.add(logging.shown);
    ad->onAdClosed.add(logging.closed);
    ad->onAdClicked.add(logging.clicked);
    // A completed video only leaves a log line here; coins are paid in
    // ShowSplashNetworkRewardedVideo().
    ad->onVideoCompleted.add(logging.videoCompleted);
    ad->onAdFailedToLoad.add(logging.failedToLoad);
}
