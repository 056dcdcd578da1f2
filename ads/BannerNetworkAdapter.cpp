/*
 * Requests and shows the banner network's three kinds of ad and turns their events into log lines,
 * menu messages and coin payments. InitializeBannerNetwork() stores the unit ids and makes the
 * first requests; each request creates a new ad object, attaches the handlers and then loads it.
 * Showing an interstitial or a rewarded ad starts the request for its successor. Events reach the
 * adapter through weak references, so those that arrive after it is gone are dropped.
 */
#include "ads/BannerNetworkAdapter.h"

#include "ads/MenuRewards.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <type_traits>
#include <utility>

using namespace platform;

namespace {

// Held by a shared_ptr because handler() relies on weak_from_this(), which needs shared ownership.
std::shared_ptr<BannerNetworkAdapter>& instance() {
    static std::shared_ptr<BannerNetworkAdapter> adapter;
    return adapter;
}

} // namespace

BannerNetworkAdapter& BannerNetworkAdapter::Instance(Engine& engine) {
    std::shared_ptr<BannerNetworkAdapter>& adapter = instance();
    // One adapter is registered at a time. The same engine gets the same adapter back; another
    // engine replaces it with a new one that has no ids or ads until it is initialised.
    if (!adapter || adapter->engine_ != &engine) adapter = std::make_shared<BannerNetworkAdapter>(engine);
    return *adapter;
}

void BannerNetworkAdapter::ResetInstance() {
    instance().reset();
}

// Requests nothing yet. The object must be made through make_shared, as Instance() does: otherwise
// weak_from_this() is empty and every handler would silently do nothing.
BannerNetworkAdapter::BannerNetworkAdapter(Engine& engine) : engine_(&engine) {}

// Wraps a method as an event handler whose parameters follow the method's own. HandleAdLoaded()
// gives a handler without parameters; HandleFailedToReceiveAd(const AdError&) gives one taking
// const AdError&, since the reference and const are stripped first and then put back.
template <class... Args>
auto BannerNetworkAdapter::handler(void (BannerNetworkAdapter::*method)(Args...)) {
    return [weak = weak_from_this(), method](const std::remove_cvref_t<Args>&... args) {
        // The locked pointer also keeps the adapter alive until the method returns.
        if (const std::shared_ptr<BannerNetworkAdapter> self = weak.lock()) ((*self).*method)(args...);
    };
}

void BannerNetworkAdapter::InitializeBannerNetwork(std::string bannerUnitId, std::string interstitialUnitId,
                                                   std::string rewardedUnitId, BannerSizeAndPosition type) {
    // The ids and the kind must be stored before the three requests, which read them from the
    // fields.
    bannerId = std::move(bannerUnitId);
    interstitialId = std::move(interstitialUnitId);
    rewardedId = std::move(rewardedUnitId);
    bannerType = type;
    RequestBanner();
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void BannerNetworkAdapter::RequestBanner() {
    BannerNetwork* network = engine_->service<BannerNetwork>();
    // Without the network the method leaves before touching anything, so bannerView stays as it
    // was, null if no request ever succeeded.
    if (!network) return;
    // The former view is told to go before its pointer is overwritten; after that the adapter
    // could no longer reach it.
    if (bannerView) bannerView->destroy();
    // Kind 8 gives the smart size, as it is not below 6, and 8 % 6 = 2, the top left. A value
    // outside the twelve, such as 12, falls back to 3, the standard banner at the bottom centre.
    bannerView = network->createBannerView(bannerId, bannerSizeOf(bannerType), bannerPositionOf(bannerType));
    bannerView->onAdLoaded.add(handler(&BannerNetworkAdapter::HandleAdLoaded));
    bannerView->onAdFailedToLoad.add(handler(&BannerNetworkAdapter::HandleFailedToReceiveAd));
    bannerView->onAdOpening.add(handler(&BannerNetworkAdapter::HandleAdOpened));
    bannerView->onAdClosed.add(handler(&BannerNetworkAdapter::HandleAdClosed));
    bannerView->onAdLeftApplication.add(handler(&BannerNetworkAdapter::HandleAdLeftApplication));
    // Loading comes after all handlers are attached, so no result can be missed. The other two
    // requests keep the same order.
    bannerView->loadAd(AdRequest{});
}

void BannerNetworkAdapter::ShowBanner() {
    if (bannerView) bannerView->show();
}

void BannerNetworkAdapter::HideBanner() {
    if (bannerView) bannerView->hide();
}

void BannerNetworkAdapter::RequestInterstitial() {
    BannerNetwork* network = engine_->service<BannerNetwork>();
    if (!network) return;
    if (interstitial) interstitial->destroy();
    interstitial = network->createInterstitial(interstitialId);
    interstitial->onAdLoaded.add(handler(&BannerNetworkAdapter::HandleInterstitialLoaded));
    interstitial->onAdFailedToLoad.add(handler(&BannerNetworkAdapter::HandleInterstitialFailedToLoad));
    interstitial->onAdOpening.add(handler(&BannerNetworkAdapter::HandleInterstitialOpened));
    interstitial->onAdClosed.add(handler(&BannerNetworkAdapter::HandleInterstitialClosed));
    interstitial->onAdLeftApplication.add(handler(&BannerNetworkAdapter::HandleInterstitialLeftApplication));
    interstitial->loadAd(AdRequest{});
}

void BannerNetworkAdapter::CreateAndLoadRewardedAd() {
    BannerNetwork* network = engine_->service<BannerNetwork>();
    if (!network) return;
    // The former ad is replaced without a destroy() call. Its handlers lead to the adapter and not
    // to this field, so a reward earned on it can still be paid when the field already holds the
    // next ad.
    rewardedAd = network->createRewardedAd(rewardedId);
    rewardedAd->onAdLoaded.add(handler(&BannerNetworkAdapter::HandleRewardedAdLoaded));
    rewardedAd->onAdFailedToLoad.add(handler(&BannerNetworkAdapter::HandleRewardedAdFailedToLoad));
    rewardedAd->onAdOpening.add(handler(&BannerNetworkAdapter::HandleRewardedAdOpening));
    rewardedAd->onAdFailedToShow.add(handler(&BannerNetworkAdapter::HandleRewardedAdFailedToShow));
    // The only one of these events that pays; the closed event just refreshes the coins.
    rewardedAd->onUserEarnedReward.add(handler(&BannerNetworkAdapter::HandleUserEarnedReward));
    rewardedAd->onAdClosed.add(handler(&BannerNetworkAdapter::HandleRewardedAdClosed));
    rewardedAd->loadAd(AdRequest{});
}

bool BannerNetworkAdapter::IsInterstitialLoaded() const {
    // False as well before the first request and where the network is absent.
    return interstitial && interstitial->isLoaded();
}

void BannerNetworkAdapter::ShowInterstitial() {
    if (IsInterstitialLoaded()) {
        interstitial->show();
        // Must follow show(), because it puts a new, still unloaded ad in the field. A second call
        // right afterwards therefore usually finds nothing loaded and only logs.
        RequestInterstitial();
    } else {
        log::info("Interstitial is not ready yet");
    }
}

void BannerNetworkAdapter::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        // As with the interstitial, the next ad is requested only after this one has been shown.
        CreateAndLoadRewardedAd();
    } else {
        log::info("Rewarded ad is not ready yet");
    }
}

// ---- Banner events: only logged ----

void BannerNetworkAdapter::HandleAdLoaded() {
    log::info("HandleAdLoaded event received");
}

void BannerNetworkAdapter::HandleFailedToReceiveAd(const AdError& error) {
    log::info("HandleFailedToReceiveAd event received with message: " + error.message);
}

void BannerNetworkAdapter::HandleAdOpened() {
    log::info("HandleAdOpened event received");
}

void BannerNetworkAdapter::HandleAdClosed() {
    log::info("HandleAdClosed event received");
}

void BannerNetworkAdapter::HandleAdLeftApplication() {
    log::info("HandleAdLeftApplication event received");
}

// ---- Interstitial events: only logged ----

void BannerNetworkAdapter::HandleInterstitialLoaded() {
    log::info("HandleInterstitialLoaded event received");
}

void BannerNetworkAdapter::HandleInterstitialFailedToLoad(const AdError& error) {
    log::info("HandleInterstitialFailedToLoad event received with message: " + error.message);
}

void BannerNetworkAdapter::HandleInterstitialOpened() {
    log::info("HandleInterstitialOpened event received");
}

void BannerNetworkAdapter::HandleInterstitialClosed() {
    log::info("HandleInterstitialClosed event received");
}

void BannerNetworkAdapter::HandleInterstitialLeftApplication() {
    log::info("HandleInterstitialLeftApplication event received");
}

// ---- Rewarded ad events: the last three pay or tell the menu ----

void BannerNetworkAdapter::HandleRewardedAdLoaded() {
    log::info("HandleRewardedAdLoaded event received");
}

void BannerNetworkAdapter::HandleRewardedAdFailedToLoad(const AdError& error) {
    log::info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void BannerNetworkAdapter::HandleRewardedAdOpening() {
    log::info("HandleRewardedAdOpening event received");
}

// A failure to show reaches the menu, while a failure to load is only logged: here an ad had been
// asked for.
void BannerNetworkAdapter::HandleRewardedAdFailedToShow(const AdError& error) {
    log::info("HandleRewardedAdFailedToShow event received with message: " + error.message);
    if (RewardedMenu* menu = liveMainMenu(*engine_, MainInstance)) showNetworkError(*menu);
}

void BannerNetworkAdapter::HandleUserEarnedReward(const Reward& reward) {
    // Logged before the menu is looked up, so the event leaves a trace even when there is no menu
    // to pay.
    log::info("HandleRewardedAdRewarded event received for " + std::to_string(reward.amount) + " " +
              reward.type);
    // The game pays its own amount, whatever the network says the ad is worth.
    if (RewardedMenu* menu = liveMainMenu(*engine_, MainInstance)) payRewardedVideo(*menu);
}

// Closing pays nothing. Payment belongs to HandleUserEarnedReward() alone, so an ad closed without
// a reward leaves the balance unchanged.
void BannerNetworkAdapter::HandleRewardedAdClosed() {
    log::info("HandleRewardedAdClosed event received");
    if (RewardedMenu* menu = liveMainMenu(*engine_, MainInstance)) refreshCoins(*menu);
}
