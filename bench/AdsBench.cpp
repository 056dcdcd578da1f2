// Cost of the simulated ad networks in a frame: answering many loads at once (the launch asks for
// eight, a fallback chain a few more), and a whole frame of the game's services with a banner up
// and a video counting down over it.

#include "platform/ads/BannerNetwork.h"
#include "platform/ads/VideoNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace platform;

const AdSimulation kQuick{.fillRate = 0.5f, .loadDelaySeconds = 0.0f, .videoSeconds = 1.0e6f};

// `loads` interstitials asked for in one frame and answered in the next.
void BM_AnswerLoads(benchmark::State& state) {
    Engine engine;
    HeadlessRunner runner(engine);
    GameServices services = provideGameServices(engine, {.preferences = {}, .ads = kQuick});
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (auto _ : state) {
        state.PauseTiming();
        ads.clear();
        for (int i = 0; i < state.range(0); ++i)
            ads.push_back(services.bannerNetwork.createInterstitial("unit"));
        state.ResumeTiming();
        for (const auto& ad : ads)
            ad->loadAd({});
        runner.step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnswerLoads)->Arg(8)->Arg(64);

// The same frame with no ad up, to compare.
void BM_FrameWithoutAds(benchmark::State& state) {
    Engine engine;
    HeadlessRunner runner(engine);
    provideGameServices(engine, {.preferences = {}, .ads = kQuick});
    runner.step();
    for (auto _ : state)
        runner.step();
}
BENCHMARK(BM_FrameWithoutAds);

// With a banner strip up: the game runs on beneath it.
void BM_FrameWithABanner(benchmark::State& state) {
    Engine engine;
    HeadlessRunner runner(engine);
    GameServices services = provideGameServices(engine, {.preferences = {}, .ads = kQuick});
    services.bannerNetwork.setSimulation({.loadDelaySeconds = 0.0f});
    auto banner = services.bannerNetwork.createBannerView("unit", AdSize::Banner, AdPosition::Bottom);
    banner->loadAd({});
    runner.step();
    for (auto _ : state)
        runner.step();
}
BENCHMARK(BM_FrameWithABanner);

// With a banner and a video counting down over it; the game is paused beneath (no physics steps).
void BM_FrameUnderAVideoAd(benchmark::State& state) {
    Engine engine;
    HeadlessRunner runner(engine);
    GameServices services = provideGameServices(engine, {.preferences = {}, .ads = kQuick});
    services.bannerNetwork.setSimulation({.loadDelaySeconds = 0.0f});
    auto banner = services.bannerNetwork.createBannerView("unit", AdSize::Banner, AdPosition::Bottom);
    banner->loadAd({});
    services.videoNetwork.setSimulation({.loadDelaySeconds = 0.0f, .videoSeconds = 1.0e6f});
    services.videoNetwork.initialize("game", false);
    runner.step();
    services.videoNetwork.show("rewardedVideo", {});
    runner.step();
    for (auto _ : state)
        runner.step();
}
BENCHMARK(BM_FrameUnderAVideoAd);

} // namespace
