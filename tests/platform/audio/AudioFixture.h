#pragma once
// Small sound scenes: a fresh engine with a mixer on the null device, a weapon with a source,
// and clips of constant value, so the mixed samples say exactly which voices sound and how loud.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

inline constexpr int kRate = 48000;

/// A mono clip holding `value` for `frames` samples.
inline AudioClipPtr constant(std::string name, std::size_t frames, float value = 1.0f, int rate = kRate) {
    return std::make_shared<const AudioClip>(std::move(name), 1, rate, std::vector<float>(frames, value));
}

class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(AudioMixer::Options options = {}) : mixer(provideMixer(options)) {}

    Engine engine;
    HeadlessRunner runner{engine};
    AudioMixer& mixer;
    GameObject& weapon = engine.createObject("Weapon");
    AudioSource& source = addSource(weapon);

    AudioSource& addSource(GameObject& object) {
        auto& added = object.addComponent<AudioSource>();
        added.playOnAwake = false;
        return added;
    }
    /// The next `frames` frames of the mix, interleaved left/right.
    std::vector<float> mixFrames(std::size_t frames) {
        std::vector<float> out(frames * 2);
        mixer.mix(out.data(), frames);
        return out;
    }
    /// Frame index of the first sound at or after the clock's current frame, mixing up to
    /// `limit` frames in blocks of a 60 Hz frame; -1 when all is silent.
    long firstSoundingFrame(std::size_t limit) {
        const std::uint64_t origin = mixer.mixedFrames();
        while (mixer.mixedFrames() - origin < limit) {
            const std::uint64_t blockStart = mixer.mixedFrames();
            const std::vector<float> block = mixFrames(800);
            for (std::size_t i = 0; i < 800; ++i)
                if (block[i * 2] != 0.0f) return static_cast<long>(blockStart + i);
        }
        return -1;
    }

private:
    AudioMixer& provideMixer(AudioMixer::Options options) {
        return engine.provide(
            std::make_unique<AudioMixer>(engine, std::make_unique<NullAudioDevice>(kRate), options));
    }
};

} // namespace platform::testing
