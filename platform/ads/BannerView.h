#pragma once
/// A banner of the banner network (see BannerNetwork.h): a strip at one of six positions that
/// appears once it has loaded, unless hidden. Made by BannerNetwork::createBannerView.
///
/// Clicking the strip raises opening, left application and closed, one frame later; nothing is
/// opened. Destroying the banner takes the strip away and ends its events.

#include "platform/ads/AdEvent.h"
#include "platform/ads/BannerAdTypes.h"
#include "platform/core/Reference.h"

#include <memory>
#include <string>

namespace platform {

class AdNetworkCore;
class AdView;
class GameObject;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeftApplication;

    /// Use BannerNetwork::createBannerView.
    BannerView(std::weak_ptr<AdNetworkCore> network, std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isHidden() const { return hidden_; }
    bool isDestroyed() const { return destroyed_; }
    /// The strip's root object ("Banner Ad") while the banner is loaded and not destroyed.
    GameObject* strip() const;

private:
    void showStrip();
    void clicked();

    std::weak_ptr<AdNetworkCore> network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    Ref<AdView> strip_;
};

} // namespace platform
