#pragma once
/// A sound: PCM float samples, mono or stereo, at a sample rate, with a name the played-sound
/// log shows. Clips are made by code (see Synth.h), never loaded from files, and shared
/// read-only between every source that plays them.
///
/// Samples are interleaved (left, right, left, ...) for stereo. Bad input is reported and put
/// right rather than refused: channel counts other than 1 or 2 become mono, a sample rate at or
/// below 0 becomes 48000, a trailing partial frame is dropped and non-finite samples become 0.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 48000;

    /// An empty mono clip at the default rate.
    AudioClip() = default;
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Length in samples per channel.
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    /// A mono clip answers its one channel for either.
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) +
                        (channels_ == 2 && channel == 1 ? 1 : 0)];
    }

private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = kDefaultSampleRate;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
