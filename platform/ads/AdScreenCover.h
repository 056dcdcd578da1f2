#pragma once
/// While a full-screen ad (interstitial, video, offer wall) covers the screen, the game behind it
/// stands still and is silent, as it does on a phone when an ad network opens its own screen over
/// the game: the time scale is 0 and the mixer's master volume 0. When the last covering ad
/// closes, both come back.
///
/// What comes back is what the game last asked for: a setting the game makes while covered (a new
/// level's start sets the time scale to 1, its briefing back to 0) is noted at the end of the frame
/// and held at 0 until the ad closes, then given back. Several ads may cover at once (one
/// network's interstitial over another's video); the count of covers decides.
///
/// One per engine, a service provided by platform::provideGameServices before the networks.
///
/// Limits: main thread only. Only the time scale and the master volume are touched; a sound the
/// game starts while covered plays silently and goes on after.

#include "platform/core/EngineHooks.h"

#include <cstdint>

namespace platform {

class Engine;

class AdScreenCover : public EngineHooks {
public:
    explicit AdScreenCover(Engine& engine) : engine_(engine) {}

    /// One more ad covers the screen. The first one stops the game and mutes it at once.
    void cover();
    /// One ad less; the last one gives the game its time scale and volume back at once.
    void uncover();
    bool covered() const { return covers_ > 0; }

    /// End of the frame: whatever the game set during it is kept for later and held at 0.
    void draw(Engine& engine) override;

private:
    void holdStill();

    Engine& engine_;
    int covers_ = 0;
    float timeScaleToRestore_ = 1.0f;
    float volumeToRestore_ = 1.0f;
    std::uint64_t heldSets_ = 0; // the time scale's set count when we last held it at 0
};

} // namespace platform
