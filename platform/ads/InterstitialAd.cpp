/*
 * Loads an interstitial and shows it once per load. A filled answer from the network core sets
 * loaded_; show() uses it up, builds the full-screen view and ties its click and close to the ad's
 * events. These go through raise(), which posts them to the core, so the game does not hear them
 * from inside the call or the press.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdViews.h"
#include "platform/ads/BannerNetwork.h"

#include <utility>

namespace platform {

InterstitialAd::InterstitialAd(std::weak_ptr<AdNetworkCore> network, std::string unitId)
    : network_(std::move(network)), unitId_(std::move(unitId)) {}

void InterstitialAd::loadAd(const AdRequest& /*request*/) {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network || destroyed_) return;
    auto self = shared_from_this();
    if (unitId_.empty()) {
        network->post([self] {
            if (!self->destroyed_) self->onAdFailedToLoad.raise({"Ad unit id is empty"});
        });
        return;
    }
    network->answerLoad([self](bool filled) {
        if (self->destroyed_) return;
        if (!filled) {
            self->onAdFailedToLoad.raise({"No fill"});
            return;
        }
        self->loaded_ = true;
        self->onAdLoaded.raise();
    });
}

void InterstitialAd::show() {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return;
    if (!isLoaded()) {
        network->warn("an interstitial was shown before it had loaded");
        return;
    }
    // Cleared before the outcome is checked, so a show that fails uses up the load as well and
    // another loadAd() is needed.
    loaded_ = false;
    if (network->simulation().outcome == AdOutcome::Failed) {
        network->warn("the interstitial failed to show");
        return;
    }
    // The view keeps the ad alive until it closes, as the network's own screen would.
    auto self = shared_from_this();
    AdView::Callbacks callbacks;
    callbacks.clicked = [self] { self->raise(self->onAdLeftApplication); };
    callbacks.closed = [self](bool) { self->raise(self->onAdClosed); };
    buildInterstitialView(network->engine(), network->adCopy(BannerNetwork::isTestUnit(unitId_)),
                          network->simulation(), std::move(callbacks));
    // Posted as soon as the view is built, ahead of any click or close that a press on it can
    // cause.
    raise(onAdOpening);
}

void InterstitialAd::raise(const AdEvent<>& event) {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return;
    // The event is captured by reference, so it must be a member of this ad, which self keeps
    // alive until the post runs; a local event would be gone by then.
    network->post([self = shared_from_this(), &event] {
        if (!self->destroyed_) event.raise();
    });
}

} // namespace platform
