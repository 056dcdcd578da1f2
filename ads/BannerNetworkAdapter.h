#pragma once
// The game's side of the banner network: it owns the banner view, the interstitial and the
// rewarded ad of the network's client, and is made by its own accessor, not placed in a scene.
//
// Not yet connected to the network: nothing is ever loaded.

class BannerNetworkAdapter {
public:
    /// The interstitial of the moment is loaded and can be shown.
    bool IsInterstitialLoaded() const;
};
