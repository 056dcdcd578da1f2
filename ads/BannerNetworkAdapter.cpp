#include "ads/BannerNetworkAdapter.h"

bool BannerNetworkAdapter::IsInterstitialLoaded() const {
    return false;
}
