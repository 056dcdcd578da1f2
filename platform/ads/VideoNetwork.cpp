/*
 * Keeps one video loaded for all placements and plays it on request. The flags form a cycle:
 * loadNext sets loading_, a fill sets ready_, show trades ready_ for showing_, and closing the
 * view clears that and loads again. Results are posted to the core and reach the game when
 * pollInput delivers them.
 */
#include "platform/ads/VideoNetwork.h"

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdViews.h"

#include <utility>

namespace platform {

VideoNetwork::VideoNetwork(Engine& engine, AdScreenCover& cover, const AdSimulation& simulation)
    : core_(std::make_shared<AdNetworkCore>(engine, cover, "video network", simulation)) {}

VideoNetwork::~VideoNetwork() = default;

// A refused call changes nothing, so a second call keeps the first game id and test mode.
void VideoNetwork::initialize(std::string gameId, bool testMode) {
    if (!supported_) {
        core_->warn("this platform is not supported; not initialised");
        return;
    }
    if (gameId.empty()) {
        core_->warn("no game id; not initialised");
        return;
    }
    if (initialized_) {
        core_->warn("already initialised");
        return;
    }
    initialized_ = true;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    loadNext();
}

bool VideoNetwork::isReady() const {
    return initialized_ && ready_;
}

void VideoNetwork::loadNext() {
    // Keeps to one load at a time, and to none while a video waits.
    if (loading_ || ready_) return;
    loading_ = true;
    // The answer waits in this network's own core, so it never outlives the network.
    core_->answerLoad([this](bool filled) {
        // Must be cleared before the retry below, or loadNext would return at its own guard and
        // loading would end after the first miss.
        loading_ = false;
        if (filled)
            ready_ = true;
        else
            loadNext();
    });
}

void VideoNetwork::show(const std::string& placementId, ShowOptions options) {
    if (!isReady() || showing_) {
        core_->warn("no video is ready for placement \"" + placementId + "\"");
        report(options, ShowResult::Failed);
        return;
    }
    // Given up before the outcome check, so a failed show costs the loaded video and starts the
    // next load at once.
    ready_ = false;
    if (core_->simulation().outcome == AdOutcome::Failed) {
        report(options, ShowResult::Failed);
        loadNext();
        return;
    }
    showing_ = true;
    // The view goes before the network does (scene objects are removed before the services).
    AdView::Callbacks callbacks;
    // The options move into the view's callback because the result is known only at closing: true
    // gives Finished, false gives Skipped. Nothing after this line may use them.
    callbacks.closed = [this, options = std::move(options)](bool completed) {
        showing_ = false;
        report(options, completed ? ShowResult::Finished : ShowResult::Skipped);
        loadNext();
    };
    // Which placements pay is the game's business: the network's videos just play to their end.
    buildVideoView(core_->engine(), core_->adCopy(testMode_), false, core_->simulation(),
                   std::move(callbacks));
}

void VideoNetwork::report(const ShowOptions& options, ShowResult result) {
    if (!options.resultCallback) return;
    // The callback is copied into the queued call, since the options may be gone by the time it
    // runs.
    core_->post([callback = options.resultCallback, result] { callback(result); });
}

const AdSimulation& VideoNetwork::simulation() const {
    return core_->simulation();
}

void VideoNetwork::setSimulation(const AdSimulation& simulation) {
    core_->setSimulation(simulation);
}

void VideoNetwork::pollInput(Engine& /*engine*/) {
    core_->deliverDueEvents();
}

} // namespace platform
