/*
 * Puts raw samples right once, at construction, so that readers can index them without checks. The
 * order counts: the later steps divide by the channel count that the first one has made 1 or 2.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <cmath>

namespace platform {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) {
        log::warning("audio clip \"" + name_ + "\": " + std::to_string(channels_) +
                     " channels; taken as mono");
        channels_ = 1;
    }
    if (sampleRate_ <= 0) {
        log::warning("audio clip \"" + name_ + "\": sample rate " + std::to_string(sampleRate_) + "; using " +
                     std::to_string(kDefaultSampleRate));
        sampleRate_ = kDefaultSampleRate;
    }
    // With at most two channels a partial frame is a single float: 5 stereo floats become 4, two
    // whole frames.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        log::warning("audio clip \"" + name_ + "\": a partial frame at the end is dropped");
        samples_.pop_back();
    }
    std::size_t bad = 0;
    // One NaN would spread through the mixer's sums to the other voices.
    for (float& s : samples_)
        if (!std::isfinite(s)) {
            s = 0.0f;
            ++bad;
        }
    if (bad > 0)
        log::warning("audio clip \"" + name_ + "\": " + std::to_string(bad) + " non-finite samples set to 0");
}

} // namespace platform
