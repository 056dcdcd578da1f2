// Mixing cost of the audio layer: one 60 Hz frame's block (800 frames at 48 kHz) with the voice
// limit's 32 voices sounding, as in a firefight with zombies groaning around the player.

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace platform;

// state.range(0) looping voices; state.range(1) = 1 places them in 3D at bullet-time pitch
// (resampled), 0 plays them flat at pitch 1.
void BM_MixFrameBlock(benchmark::State& state) {
    const auto voices = static_cast<int>(state.range(0));
    const bool placed = state.range(1) != 0;
    Engine engine;
    AudioMixer& mixer =
        engine.provide(std::make_unique<AudioMixer>(engine, std::make_unique<NullAudioDevice>()));
    engine.createObject("Main Camera").addComponent<AudioListener>();
    const AudioClipPtr groan = synth::finish("Groan", synth::sweep(120.0f, 80.0f, 1.5f));
    for (int i = 0; i < voices; ++i) {
        GameObject& zombie = engine.createObject("Zombie");
        zombie.transform().setPosition(
            {static_cast<float>(i % 8) - 4.0f, 0.0f, static_cast<float>(i) * 0.5f + 1.0f});
        AudioSource& source = zombie.addComponent<AudioSource>();
        source.clip = groan;
        source.loop = true;
        source.spatialBlend = placed ? 1.0f : 0.0f;
        source.pitch = placed ? 0.35f + 0.01f * static_cast<float>(i) : 1.0f;
        source.play();
    }
    std::vector<float> block(800 * 2);
    for (auto _ : state) {
        mixer.mix(block.data(), 800);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 800 * voices);
}
BENCHMARK(BM_MixFrameBlock)->Args({1, 0})->Args({32, 0})->Args({32, 1});

} // namespace
