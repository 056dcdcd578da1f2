#pragma once
/// The simulated ads as a player meets them, built of platform/ui widgets on objects that survive
/// scene loads and are drawn over every scene's panels. Each is labelled as a simulated ad. The
/// objects are named so a bot or a test can press them (UiSystem::click):
///
/// | view | root | parts |
/// |---|---|---|
/// | banner strip | "Banner Ad" | "Banner Ad Text", "Banner Ad Button" (the ad) |
/// | interstitial | "Interstitial Ad" | "Interstitial Ad Text", "Interstitial Ad Button", "Interstitial Ad
/// Close" | | video | "Video Ad" | "Video Ad Text", "Video Ad Countdown", "Video Ad Progress", "Video Ad
/// Button", "Video Ad Skip", "Video Ad Close" (shown at the end) | | offer wall | "Offer Wall" | "Offer Wall
/// Text", "Offer Wall Offer 1", "Offer Wall Offer 2", …, "Offer Wall Close" | | splash ad | "Splash Ad" |
/// "Splash Ad Text", "Splash Ad Button", "Splash Ad Close" |
///
/// Pressing "… Button" or an offer is a click on the ad (AdView::Click); nothing is opened.
///
/// Limits: main thread only; the layout is for the UI's reference resolution (1280x720) and
/// scales with it.

#include "platform/ads/AdSimulation.h"
#include "platform/ads/AdView.h"
#include "platform/core/Color.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <vector>

namespace platform {

class Engine;

/// What a simulated ad says.
struct AdCopy {
    std::string headline;
    /// Names the network, and says "test ad" for test units and test modes.
    std::string line;
};

AdView& buildBannerView(Engine& engine, const UiRect& strip, const AdCopy& copy, AdView::Callbacks callbacks);
AdView& buildInterstitialView(Engine& engine, const AdCopy& copy, const AdSimulation& simulation,
                              AdView::Callbacks callbacks);
/// A rewarded video counts down to its reward; a plain one to its end.
AdView& buildVideoView(Engine& engine, const AdCopy& copy, bool rewarded, const AdSimulation& simulation,
                       AdView::Callbacks callbacks);
AdView& buildOfferWallView(Engine& engine, const AdCopy& copy, const std::vector<std::string>& offers,
                           const AdSimulation& simulation, AdView::Callbacks callbacks);
/// Closes itself after `seconds`.
AdView& buildSplashView(Engine& engine, const AdCopy& copy, Color theme, float seconds,
                        AdView::Callbacks callbacks);

} // namespace platform
