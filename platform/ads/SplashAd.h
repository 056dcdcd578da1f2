#pragma once
/// An ad object of the splash network (see SplashNetwork.h), loaded by ad type and shown once.
/// Made by SplashNetwork::createAd; several loads of one object may run at once, and the last
/// one to find an ad is the one shown.
///
/// | ad type | shown as |
/// |---|---|
/// | Automatic, FullScreen | an interstitial |
/// | OfferWall | the offer wall |
/// | Rewarded | a rewarded video: video completed at its end |
/// | Video | a video: video completed at its end |
///
/// Events: loaded, failed to load (with the network's message) for each load; shown, clicked,
/// closed and video completed for a show; all a frame or more after what caused them.
///
/// Limits: main thread only. A default-constructed ad belongs to no network and is never ready.

#include "platform/ads/AdEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AdNetworkCore;

enum class AdType { Automatic, FullScreen, OfferWall, Rewarded, Video };

class SplashAd : public std::enable_shared_from_this<SplashAd> {
public:
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdShown;
    AdEvent<> onAdClosed;
    AdEvent<> onAdClicked;
    AdEvent<> onVideoCompleted;

    SplashAd() = default;
    /// Use SplashNetwork::createAd.
    explicit SplashAd(std::weak_ptr<AdNetworkCore> network);
    SplashAd(const SplashAd&) = delete;
    SplashAd& operator=(const SplashAd&) = delete;

    void loadAd(AdType type);
    /// A loaded ad is waiting to be shown.
    bool isReady() const;
    /// Shows the loaded ad. `tag` names the place in the game for the network's own reports; it
    /// is kept here and sent nowhere. False, with a warning, when nothing is ready or the show
    /// failed.
    bool showAd(std::string_view tag = {});

    /// The type of the loaded ad, if one is waiting.
    std::optional<AdType> loadedType() const { return loaded_; }
    /// The tag of the last show ("" for none).
    const std::string& lastTag() const { return lastTag_; }

private:
    void raise(const AdEvent<>& event);

    std::weak_ptr<AdNetworkCore> network_;
    std::optional<AdType> loaded_;
    std::string lastTag_;
};

using SplashAdPtr = std::shared_ptr<SplashAd>;

} // namespace platform
