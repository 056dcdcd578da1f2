#pragma once
/// How our stand-ins for the ad networks' phone SDKs behave. This machine has none of the real
/// SDKs, so each network client in platform/ads simulates one, in the open: every ad it shows is
/// labelled as simulated, nothing is sent over any network and nothing about the player is kept.
///
/// Tests, the headless bot and the game's `--ads` option choose these settings; each network
/// client has its own copy (`setSimulation`), so a test can leave one network empty and fill
/// another.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// How a full-screen ad (interstitial, video, offer wall) ends when it is shown.
enum class AdOutcome {
    /// It waits for the player's presses: skip, close, the ad itself.
    PlayerChooses,
    /// It plays to its end, pays what it pays, and closes itself.
    Finished,
    /// It is skipped (or closed) on its first frame: no reward.
    Skipped,
    /// It fails to show: nothing appears and the network reports the failure.
    Failed,
};

struct AdSimulation {
    /// Chance that a load finds an ad, 0 (never) to 1 (always).
    float fillRate = 1.0f;
    /// Unscaled seconds from a load to its answer; every answer comes at least one frame later.
    float loadDelaySeconds = 1.0f;
    /// Length of a video in unscaled seconds; a full-screen ad that closes by itself
    /// (AdOutcome::Finished) stays this long too.
    float videoSeconds = 15.0f;
    AdOutcome outcome = AdOutcome::PlayerChooses;
    /// Seed of the network's own random source (fill and the made-up advertisers), kept apart from
    /// the engine's so that ads never change a replay of the game.
    std::uint64_t seed = 1;
};

/// "player", "finished", "skipped" or "failed".
std::string_view toString(AdOutcome outcome);
std::optional<AdOutcome> adOutcomeFromString(std::string_view name);

} // namespace platform
