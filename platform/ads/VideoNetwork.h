#pragma once
/// The video network's client: videos and rewarded videos shown by placement name, with a result
/// callback. One per engine, as a service (`engine.service<platform::VideoNetwork>()`).
///
/// A stand-in for the network's phone SDK, which this machine does not have, simulated by the
/// settings of AdSimulation. Once initialised with a game id it loads one video at a time: after
/// the load delay it is ready (by the fill rate; a load that finds nothing tries again after the
/// same delay). Showing it plays the video of AdViews.h; the result callback hears Finished when
/// the player closes it after its end, Skipped when it was skipped, and Failed when it could not be
/// shown (nothing ready, not initialised, or AdOutcome::Failed), always a frame or more later.
/// After each show the next video loads. In test mode its videos are labelled as test ads.
///
///     network.initialize("game-id", /*testMode=*/false);
///     if (network.isReady())
///         network.show("rewardedVideo", {.resultCallback = [](platform::ShowResult r) { ... }});
///
/// Every placement name plays the same loaded video; the empty name stands for the default
/// placement.
///
/// Limits: main thread only. A platform without support (`setSupported(false)`) never
/// initialises and is never ready.

#include "platform/ads/AdSimulation.h"
#include "platform/core/EngineHooks.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class AdNetworkCore;
class AdScreenCover;
class Engine;

/// How a video ended.
enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoNetwork : public EngineHooks {
public:
    VideoNetwork(Engine& engine, AdScreenCover& cover, const AdSimulation& simulation = {});
    ~VideoNetwork() override;
    VideoNetwork(const VideoNetwork&) = delete;
    VideoNetwork& operator=(const VideoNetwork&) = delete;

    /// The network serves this platform (a setting of the simulation; true unless set).
    bool isSupported() const { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }

    /// Starts the network and its first load. Refused with a warning where it is not supported,
    /// for an empty game id, and a second time.
    void initialize(std::string gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    /// An ad of the default placement is loaded and can be shown now.
    bool isReady() const;
    void show(const std::string& placementId, ShowOptions options);

    const AdSimulation& simulation() const;
    void setSimulation(const AdSimulation& simulation);

    /// Delivers the events that have come due.
    void pollInput(Engine& engine) override;

private:
    void loadNext();
    void report(const ShowOptions& options, ShowResult result);

    std::shared_ptr<AdNetworkCore> core_;
    bool supported_ = true;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    bool ready_ = false;
    bool loading_ = false;
    bool showing_ = false;
};

} // namespace platform
