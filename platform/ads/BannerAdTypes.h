#pragma once
/// The small values of the banner network's client (BannerNetwork.h): what a load asks for, why
/// an ad failed, what a rewarded ad is worth, and a banner's size and place.

#include <string>

namespace platform {

/// What the game sends with each load. The game sends nothing about the player, so it carries
/// nothing; it is here because every load of the network takes one.
struct AdRequest {};

/// Why an ad did not load or show, in the network's words.
struct AdError {
    std::string message;
};

/// What the network says a rewarded ad is worth (the game pays its own amount).
struct Reward {
    std::string type;
    int amount = 0;
};

enum class AdSize {
    /// The network's standard banner, 320x50.
    Banner,
    /// The full width of the screen, 50 high.
    SmartBanner,
};

enum class AdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

} // namespace platform
