#pragma once
/// An interstitial of the banner network (see BannerNetwork.h): a full-screen ad with a close
/// button, loaded ahead and shown once. Made by BannerNetwork::createInterstitial.
///
/// Showing one that has not loaded does nothing but warn. A shown interstitial stays on the screen
/// until the player closes it, even when the game destroys the ad object meanwhile; a destroyed
/// one raises no more events.

#include "platform/ads/AdEvent.h"
#include "platform/ads/BannerAdTypes.h"

#include <memory>
#include <string>

namespace platform {

class AdNetworkCore;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeftApplication;

    /// Use BannerNetwork::createInterstitial.
    InterstitialAd(std::weak_ptr<AdNetworkCore> network, std::string unitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void loadAd(const AdRequest& request);
    /// Loaded and not yet shown.
    bool isLoaded() const { return loaded_ && !destroyed_; }
    void show();
    void destroy() { destroyed_ = true; }

    const std::string& unitId() const { return unitId_; }
    bool isDestroyed() const { return destroyed_; }

private:
    void raise(const AdEvent<>& event);

    std::weak_ptr<AdNetworkCore> network_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

} // namespace platform
