#pragma once
/// What the three simulated ad networks share: the engine and the screen cover they show their
/// ads through, their settings, a random source of their own, and the queue that delivers their
/// events on the main thread a frame or more after the call that caused them, as the phone SDKs
/// deliver theirs.
///
/// Each network client owns one core; its ad objects hold it weakly, so an ad object that
/// outlives its engine (the game keeps some in statics) does nothing instead of reaching into a
/// dead engine.
///
/// Limits: main thread only. Internal to platform/ads.

#include "platform/ads/AdSimulation.h"
#include "platform/ads/AdViews.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AdScreenCover;
class Engine;

class AdNetworkCore {
public:
    AdNetworkCore(Engine& engine, AdScreenCover& cover, std::string networkName,
                  const AdSimulation& simulation);

    Engine& engine() const { return engine_; }
    AdScreenCover& cover() const { return cover_; }
    /// "banner network", "video network" or "splash network", for the network's own log lines.
    const std::string& name() const { return name_; }

    const AdSimulation& simulation() const { return simulation_; }
    /// Fill rates are clamped to 0..1, delays and lengths below 0 taken as 0; reseeds the random
    /// source.
    void setSimulation(const AdSimulation& simulation);

    /// Runs `event` at the input step of a later frame: the next frame at the earliest, and not
    /// before `delaySeconds` of unscaled time have passed (ads load while the game is paused).
    /// Events due in the same frame run in the order they were posted.
    void post(std::function<void()> event, double delaySeconds = 0.0);
    /// Called by the network at the input step of every frame.
    void deliverDueEvents();
    std::size_t pendingEvents() const { return pending_.size(); }

    /// Whether the fill rate finds an ad for a request made now.
    bool drawFill();
    /// Answers a load after the load delay: `answer(true)` when the fill rate finds an ad.
    void answerLoad(std::function<void(bool filled)> answer);

    /// What a simulated ad says: a made-up advertiser, and that it is a simulated ad of this
    /// network (a test ad when `test`).
    AdCopy adCopy(bool test);

    /// The network's own warning, prefixed with its name ("banner network: …").
    void warn(std::string_view message) const;

private:
    struct Pending {
        std::int64_t dueFrame;
        double dueTime;
        std::function<void()> event;
    };

    Engine& engine_;
    AdScreenCover& cover_;
    std::string name_;
    AdSimulation simulation_;
    Random random_;
    std::vector<Pending> pending_; // in the order posted
};

} // namespace platform
