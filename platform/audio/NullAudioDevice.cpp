#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"

#include <cmath>

namespace platform {

namespace {
// Unscaled time is a sum of frame times; this keeps a sum that should land on a whole sample
// but falls short by rounding (1 s of 1/60 s frames reads 0.9999999999999999 s) on it.
constexpr double kRoundingSlack = 1e-6;
} // namespace

NullAudioDevice::NullAudioDevice(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate) {}

void NullAudioDevice::attach(const Time& time) {
    origin_ = time.unscaledTime();
}

void NullAudioDevice::service(AudioMixer& mixer, const Time& time) {
    const double due = std::floor((time.unscaledTime() - origin_) * sampleRate_ + kRoundingSlack);
    const double mixed = static_cast<double>(mixer.mixedFrames());
    block_.clear();
    if (due <= mixed) return;
    const auto frames = static_cast<std::size_t>(due - mixed);
    block_.resize(frames * 2);
    mixer.mix(block_.data(), frames);
}

double NullAudioDevice::clockSeconds(const AudioMixer& mixer) const {
    return static_cast<double>(mixer.mixedFrames()) / sampleRate_;
}

} // namespace platform
