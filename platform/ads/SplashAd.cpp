/*
 * Loads and shows ads of the splash network, choosing the view by the type given to loadAd. The
 * type of the last filled load waits in loaded_, and a show takes it out, so each fill pays for at
 * most one show. What the view reports goes through raise, which posts it to the network core.
 */
#include "platform/ads/SplashAd.h"

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdViews.h"

#include <utility>

namespace platform {

namespace {

// The offers of the simulated offer wall: tasks for games that do not exist.
const std::vector<std::string> kOffers{
    "Reach level 5 in Harbour Builder",
    "Win three games of Pocket Chess Club",
    "Deliver ten parcels in Sky Courier",
};

} // namespace

SplashAd::SplashAd(std::weak_ptr<AdNetworkCore> network) : network_(std::move(network)) {}

void SplashAd::loadAd(AdType type) {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return;
    network->answerLoad([self = shared_from_this(), type](bool filled) {
        if (!filled) {
            self->onAdFailedToLoad.raise("No fill");
            return;
        }
        // A later fill overwrites an earlier one: Video then Rewarded, both filled before a show,
        // leaves one Rewarded show. A load without a fill leaves the waiting type alone.
        self->loaded_ = type;
        self->onAdLoaded.raise();
    });
}

// A type can still be waiting after the network is gone, so loadedType alone does not tell whether
// showAd can work.
bool SplashAd::isReady() const {
    return loaded_.has_value() && !network_.expired();
}

bool SplashAd::showAd(std::string_view tag) {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return false;
    if (!loaded_) {
        network->warn("an ad was shown before it had loaded");
        return false;
    }
    const AdType type = *loaded_;
    // Emptied before the outcome check, so a failed show uses up the ad as well; it raises no
    // event, and the caller learns of it from the false result.
    loaded_.reset();
    lastTag_ = std::string(tag);
    if (network->simulation().outcome == AdOutcome::Failed) {
        network->warn("the ad failed to show");
        return false;
    }
    // The view keeps the ad alive until it closes, as the network's own screen would.
    auto self = shared_from_this();
    AdView::Callbacks callbacks;
    callbacks.clicked = [self] { self->raise(self->onAdClicked); };
    callbacks.completed = [self] { self->raise(self->onVideoCompleted); };
    callbacks.closed = [self](bool) { self->raise(self->onAdClosed); };
    Engine& engine = network->engine();
    const AdCopy copy = network->adCopy(false);
    switch (type) {
    case AdType::Automatic:
    case AdType::FullScreen:
        buildInterstitialView(engine, copy, network->simulation(), std::move(callbacks));
        break;
    case AdType::OfferWall:
        buildOfferWallView(engine, copy, kOffers, network->simulation(), std::move(callbacks));
        break;
    case AdType::Rewarded:
    case AdType::Video:
        buildVideoView(engine, copy, type == AdType::Rewarded, network->simulation(), std::move(callbacks));
        break;
    }
    raise(onAdShown);
    return true;
}

// The queued call keeps only a reference to the event. It stays valid because the call also owns
// this ad, so pass only events that are members of this ad.
void SplashAd::raise(const AdEvent<>& event) {
    if (const std::shared_ptr<AdNetworkCore> network = network_.lock())
        network->post([self = shared_from_this(), &event] { event.raise(); });
}

} // namespace platform
