/*
 * Carries a rewarded ad from load to show to close, with loaded_ as the one state between the
 * steps: a filled load sets it and a show clears it. The network core is held weakly, so each call
 * locks it first and does nothing once it is gone. The callbacks own the ad through
 * shared_from_this, so a shared pointer must already own it.
 */
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdViews.h"
#include "platform/ads/BannerNetwork.h"

#include <utility>

namespace platform {

RewardedAd::RewardedAd(std::weak_ptr<AdNetworkCore> network, std::string unitId)
    : network_(std::move(network)), unitId_(std::move(unitId)) {}

void RewardedAd::loadAd(const AdRequest& /*request*/) {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return;
    auto self = shared_from_this();
    if (unitId_.empty()) {
        network->post([self] { self->onAdFailedToLoad.raise({"Ad unit id is empty"}); });
        return;
    }
    network->answerLoad([self](bool filled) {
        if (!filled) {
            self->onAdFailedToLoad.raise({"No fill"});
            return;
        }
        self->loaded_ = true;
        self->onAdLoaded.raise();
    });
}

void RewardedAd::show() {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return;
    if (!loaded_) {
        network->warn("a rewarded ad was shown before it had loaded");
        return;
    }
    // Cleared before the outcome is looked at, so a failed show uses up the load too and needs
    // another loadAd.
    loaded_ = false;
    auto self = shared_from_this();
    if (network->simulation().outcome == AdOutcome::Failed) {
        network->post([self] { self->onAdFailedToShow.raise({"The rewarded ad could not be shown"}); });
        return;
    }
    // The view keeps the ad alive until it closes, as the network's own screen would.
    std::weak_ptr<AdNetworkCore> weakNetwork = network;
    AdView::Callbacks callbacks;
    // The reward is raised only from here, with an amount of 10. The core is held weakly, so a
    // view that outlasts it raises nothing.
    callbacks.completed = [self, weakNetwork] {
        if (auto on = weakNetwork.lock())
            on->post([self] { self->onUserEarnedReward.raise({"Coins", kRewardAmount}); });
    };
    // The flag is ignored: closing raises onAdClosed whether the video was finished or skipped.
    callbacks.closed = [self, weakNetwork](bool) {
        if (auto on = weakNetwork.lock()) on->post([self] { self->onAdClosed.raise(); });
    };
    buildVideoView(network->engine(), network->adCopy(BannerNetwork::isTestUnit(unitId_)), true,
                   network->simulation(), std::move(callbacks));
    network->post([self] { self->onAdOpening.raise(); });
}

} // namespace platform
