#include "platform/ads/AdNetworkCore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Unscaled time adds up frame by frame, so a delay of whole frames may land a hair short.
constexpr double kTimeTolerance = 1e-9;

// Nobody real: the simulated ads promote games that do not exist.
constexpr std::array<std::string_view, 6> kAdvertisers{
    "Harbour Builder", "Pocket Chess Club",  "Sky Courier",
    "Garden Defence",  "Rally of the Dunes", "Moonlight Solitaire",
};

float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

AdNetworkCore::AdNetworkCore(Engine& engine, AdScreenCover& cover, std::string networkName,
                             const AdSimulation& simulation)
    : engine_(engine), cover_(cover), name_(std::move(networkName)), random_(simulation.seed) {
    setSimulation(simulation);
}

void AdNetworkCore::setSimulation(const AdSimulation& simulation) {
    simulation_ = simulation;
    simulation_.fillRate = std::clamp(finiteOr(simulation.fillRate, 1.0f), 0.0f, 1.0f);
    simulation_.loadDelaySeconds = std::max(finiteOr(simulation.loadDelaySeconds, 0.0f), 0.0f);
    simulation_.videoSeconds = std::max(finiteOr(simulation.videoSeconds, 0.0f), 0.0f);
    random_.reseed(simulation.seed);
}

void AdNetworkCore::post(std::function<void()> event, double delaySeconds) {
    const Time& time = engine_.time();
    pending_.push_back(
        {time.frameCount() + 1, time.unscaledTime() + std::max(delaySeconds, 0.0), std::move(event)});
}

void AdNetworkCore::deliverDueEvents() {
    const Time& time = engine_.time();
    // Taken out first: what a handler posts waits for a later frame.
    std::vector<std::function<void()>> due;
    std::vector<Pending> waiting;
    for (Pending& pending : pending_) {
        if (time.frameCount() >= pending.dueFrame && time.unscaledTime() + kTimeTolerance >= pending.dueTime)
            due.push_back(std::move(pending.event));
        else
            waiting.push_back(std::move(pending));
    }
    pending_ = std::move(waiting);
    for (const std::function<void()>& event : due)
        event();
}

bool AdNetworkCore::drawFill() {
    return simulation_.fillRate >= 1.0f || random_.value() < simulation_.fillRate;
}

void AdNetworkCore::answerLoad(std::function<void(bool filled)> answer) {
    // Drawn now, so the answers follow the seed in the order the loads were asked for.
    const bool filled = drawFill();
    post([answer = std::move(answer), filled] { answer(filled); }, simulation_.loadDelaySeconds);
}

AdCopy AdNetworkCore::adCopy(bool test) {
    const int pick = random_.range(0, static_cast<int>(kAdvertisers.size()));
    return {std::string(kAdvertisers[static_cast<std::size_t>(pick)]),
            "Simulated ad of the " + name_ + (test ? " (test ad)" : "")};
}

void AdNetworkCore::warn(std::string_view message) const {
    log::warning(name_ + ": " + std::string(message));
}

} // namespace platform
