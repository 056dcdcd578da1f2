#include "ads/BannerSizeAndPosition.h"

#include <array>

using platform::AdPosition;
using platform::AdSize;

namespace {

// In the order of the values, the standard six and the smart six alike.
constexpr std::array<AdPosition, 6> kPositions{
    AdPosition::Top,    AdPosition::TopRight,    AdPosition::TopLeft,
    AdPosition::Bottom, AdPosition::BottomRight, AdPosition::BottomLeft,
};

int valueOf(BannerSizeAndPosition kind) {
    const int value = static_cast<int>(kind);
    // A value outside the twelve is a scene mistake: the default bottom-centre banner then.
    return value >= 0 && value < 12 ? value : static_cast<int>(BannerSizeAndPosition::BannerBottomCenter);
}

} // namespace

AdSize bannerSizeOf(BannerSizeAndPosition kind) {
    return valueOf(kind) < 6 ? AdSize::Banner : AdSize::SmartBanner;
}

AdPosition bannerPositionOf(BannerSizeAndPosition kind) {
    return kPositions[static_cast<std::size_t>(valueOf(kind) % 6)];
}
