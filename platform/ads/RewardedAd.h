#pragma once
/// A rewarded video of the banner network (see BannerNetwork.h), loaded ahead and shown once.
/// Made by BannerNetwork::createRewardedAd.
///
/// Played to its end it raises user earned reward (10 "Coins", in the network's words), and
/// closed when the player closes it; skipped, only closed. A show that fails raises failed to
/// show. Showing one that has not loaded does nothing but warn.

#include "platform/ads/AdEvent.h"
#include "platform/ads/BannerAdTypes.h"

#include <memory>
#include <string>

namespace platform {

class AdNetworkCore;

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    /// What the network says each rewarded ad is worth.
    static constexpr int kRewardAmount = 10;

    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<AdError> onAdFailedToShow;
    AdEvent<Reward> onUserEarnedReward;
    AdEvent<> onAdClosed;

    /// Use BannerNetwork::createRewardedAd.
    RewardedAd(std::weak_ptr<AdNetworkCore> network, std::string unitId);
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void loadAd(const AdRequest& request);
    /// Loaded and not yet shown.
    bool isLoaded() const { return loaded_; }
    void show();

    const std::string& unitId() const { return unitId_; }

private:
    std::weak_ptr<AdNetworkCore> network_;
    std::string unitId_;
    bool loaded_ = false;
};

} // namespace platform
