// The ad networks' clients before they are connected: nothing is ever ready.

#include "platform/ads/SplashNetwork.h"
#include "platform/ads/VideoNetwork.h"

namespace platform {

bool VideoNetwork::isReady() const {
    return false;
}

bool SplashAd::isReady() const {
    return false;
}

SplashAdPtr SplashNetwork::createAd() {
    return std::make_shared<SplashAd>();
}

} // namespace platform
