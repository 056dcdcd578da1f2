#pragma once
/// The splash network's client: a splash ad at launch, interstitials of several types, an offer
/// wall and rewarded videos, all through ad objects that the network creates. One per engine, as
/// a service (`engine.service<platform::SplashNetwork>()`).
///
/// Limits: main thread only. Not yet connected: its ads are never ready.

#include <memory>

namespace platform {

/// One ad object of the splash network, loaded and shown by ad type.
class SplashAd {
public:
    /// A loaded ad is waiting to be shown.
    bool isReady() const;
};

using SplashAdPtr = std::shared_ptr<SplashAd>;

class SplashNetwork {
public:
    SplashAdPtr createAd();
};

} // namespace platform
