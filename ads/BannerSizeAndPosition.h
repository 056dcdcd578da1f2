#pragma once
// The twelve banners the ad manager can ask for: six places on the screen, each with the banner
// network's standard banner or its smart banner (the full screen width). The values are the
// scenes' settings.

#include "platform/ads/BannerAdTypes.h"

enum class BannerSizeAndPosition {
    BannerTopCenter = 0,
    BannerTopRight = 1,
    BannerTopLeft = 2,
    BannerBottomCenter = 3,
    BannerBottomRight = 4,
    BannerBottomLeft = 5,
    SmartBannerTopCenter = 6,
    SmartBannerTopRight = 7,
    SmartBannerTopLeft = 8,
    SmartBannerBottomCenter = 9,
    SmartBannerBottomRight = 10,
    SmartBannerBottomLeft = 11,
};

/// The banner network's size for the kind: values 0 to 5 standard, 6 to 11 smart.
platform::AdSize bannerSizeOf(BannerSizeAndPosition kind);
platform::AdPosition bannerPositionOf(BannerSizeAndPosition kind);
