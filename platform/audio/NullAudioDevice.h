#pragma once
/// The device of headless runs: mixes and drops the sound, in step with the engine's unscaled
/// time. At each audio step it mixes exactly the samples of the unscaled time since it was
/// attached that are not mixed yet, so the fraction of a sample left over by a frame is mixed
/// with a later frame and the audio clock never drifts from unscaled time (it trails it by less
/// than one sample). Time scale 0 does not stop it: the audio clock is unscaled.
///
/// The audio step comes last in a frame, so while a frame runs the clock reads the unscaled
/// time at the frame's start: the first sample of the block this frame's sounds start in.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

#include <cstddef>
#include <span>
#include <vector>

namespace platform {

class NullAudioDevice : public AudioDevice {
public:
    /// Rates at or below 0 become 48000.
    explicit NullAudioDevice(int sampleRate = AudioClip::kDefaultSampleRate);

    std::string_view name() const override { return "null"; }
    int sampleRate() const override { return sampleRate_; }
    void attach(const Time& time) override;
    void service(AudioMixer& mixer, const Time& time) override;
    double clockSeconds(const AudioMixer& mixer) const override;

    /// The interleaved stereo samples of the last audio step, for bots and tests that listen.
    std::span<const float> lastBlock() const { return block_; }

private:
    int sampleRate_;
    double origin_ = 0.0; // unscaled time when attached
    std::vector<float> block_;
};

} // namespace platform
