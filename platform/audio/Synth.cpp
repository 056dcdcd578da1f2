/*
 * Builds clips as plain sample buffers. The generators compute a wave or noise sample by sample
 * and multiply it by an envelope fitted to the sound's length; the combining functions sum clips
 * in one growing buffer; the rest rescale or name a clip. Nothing is shared between calls and
 * inputs are left unchanged, so calls can be nested freely. Sums are not clamped here, so layers
 * may add up past 1, and normalize belongs after the mixing.
 */
#include "platform/audio/Synth.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

// An envelope fitted to one sound's length once, then read sample by sample.
class FittedEnvelope {
public:
    FittedEnvelope(const Envelope& envelope, float duration) : duration_(duration) {
        // Negative, NaN and infinite phase lengths count as 0, which skips the phase.
        const auto phase = [](float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; };
        a_ = phase(envelope.attack);
        d_ = phase(envelope.decay);
        r_ = phase(envelope.release);
        if (a_ + d_ + r_ > duration) { // a short sound: every phase shrinks alike
            // Phases of 0.1, 0.1 and 0.2 s in a 0.2 s sound add up to 0.4, so each is halved to
            // 0.05, 0.05 and 0.1.
            const float shrink = duration / (a_ + d_ + r_);
            a_ *= shrink;
            d_ *= shrink;
            r_ *= shrink;
        }
        level_ = std::isfinite(envelope.sustain) ? std::clamp(envelope.sustain, 0.0f, 1.0f) : 1.0f;
        releaseStart_ = duration - r_;
    }

    float gainAt(float seconds) const {
        // Written as negated comparisons so that a NaN time gives 0 too.
        if (!(seconds >= 0.0f) || !(seconds <= duration_)) return 0.0f;
        if (seconds < releaseStart_ || r_ <= 0.0f) return beforeRelease(seconds);
        // The fade starts from the level held at releaseStart_, so the loudness does not jump
        // there. The test above keeps a zero release from being divided by.
        return beforeRelease(releaseStart_) * (1.0f - (seconds - releaseStart_) / r_);
    }

private:
    float beforeRelease(float t) const {
        // A zero-length attack or decay never passes its own test, so neither division sees a
        // zero.
        if (t < a_) return t / a_;
        if (t < a_ + d_) return 1.0f + (level_ - 1.0f) * ((t - a_) / d_);
        return level_;
    }

    float duration_;
    float a_ = 0.0f, d_ = 0.0f, r_ = 0.0f;
    float level_ = 1.0f;
    float releaseStart_ = 0.0f;
};

std::size_t frameCount(float seconds, int sampleRate) {
    if (!std::isfinite(seconds) || seconds <= 0.0f || sampleRate <= 0) return 0;
    // Rounds to the nearest frame: 0.25 s at 48000 Hz is 12000 frames. Unusable lengths or rates
    // gave 0 above, which makes an empty clip.
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
}

// One cycle of the wave, `phase` in [0, 1).
float waveAt(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Wave::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:
        // Runs from -1 at phase 0 up to 1 at 0.5 and back down to -1.
        return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
    case Wave::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// A tone whose frequency at each moment comes from `hzAt(seconds)`, integrated sample by sample
// so a glide has no clicks.
template <class HzAt>
AudioClip oscillate(float seconds, Envelope envelope, Wave wave, int sampleRate, HzAt hzAt) {
    const std::size_t frames = frameCount(seconds, sampleRate);
    std::vector<float> samples(frames);
    const FittedEnvelope loudness(envelope, seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        // Time is worked out from the index instead of being added up, so rounding errors do not
        // build up over a long sound.
        const float t = static_cast<float>(static_cast<double>(i) / sampleRate);
        samples[i] = waveAt(wave, phase) * loudness.gainAt(t);
        // The phase counts cycles: 440 Hz at 48000 Hz adds about 0.00917 a sample, one cycle in
        // roughly 109 samples. Dropping the whole cycles afterwards keeps it in the range waveAt
        // needs, even for a step longer than a cycle.
        phase += static_cast<double>(hzAt(t)) / sampleRate;
        phase -= std::floor(phase);
    }
    return AudioClip({}, 1, sampleRate, std::move(samples));
}

// sweep divides by one of these values and raises their ratio to a power, so both must be above 0.
float positiveHz(float hz, const char* what) {
    if (std::isfinite(hz) && hz > 0.0f) return hz;
    log::warning(std::string("synth: ") + what + " frequency " + std::to_string(hz) +
                 " is not audible; using 440 Hz");
    return 440.0f;
}

} // namespace

Envelope Envelope::adsr(float attack, float decay, float sustain, float release) {
    return {attack, decay, sustain, release};
}

Envelope Envelope::percussive(float decay) {
    // With sustain 0 the sound is silent once the decay ends. The short release still counts in
    // the fitting: a 0.2 s decay in a 0.2 s sound shrinks to about 0.195 s.
    return {0.0f, decay, 0.0f, 0.005f};
}

float Envelope::gainAt(float seconds, float duration) const {
    // Fits the envelope again on every call; the generators fit it once before their loops.
    return FittedEnvelope(*this, duration).gainAt(seconds);
}

AudioClip tone(float hz, float seconds, Envelope envelope, Wave wave, int sampleRate) {
    hz = positiveHz(hz, "tone");
    return oscillate(seconds, envelope, wave, sampleRate, [hz](float) { return hz; });
}

AudioClip sweep(float fromHz, float toHz, float seconds, Envelope envelope, Wave wave, int sampleRate) {
    fromHz = positiveHz(fromHz, "sweep start");
    toHz = positiveHz(toHz, "sweep end");
    const float ratio = toHz / fromHz;
    // From 180 to 60 Hz the halfway point is 180 times the square root of 1/3, about 104 Hz, not
    // the 120 Hz of a straight line.
    return oscillate(seconds, envelope, wave, sampleRate,
                     [=](float t) { return fromHz * std::pow(ratio, seconds > 0.0f ? t / seconds : 0.0f); });
}

AudioClip noise(float seconds, Envelope envelope, std::uint64_t seed, float lowPassHz, int sampleRate) {
    const std::size_t frames = frameCount(seconds, sampleRate);
    std::vector<float> samples(frames);
    Random random(seed);
    const bool filtered = std::isfinite(lowPassHz) && lowPassHz > 0.0f;
    // The share of the way each sample moves towards the new random value: about 0.32 for 3000 Hz
    // at 48000 Hz. At 1 the random value passes through unfiltered.
    const float smoothing =
        filtered ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * lowPassHz / sampleRate))
                 : 1.0f;
    const FittedEnvelope loudness(envelope, seconds);
    float filteredValue = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        // Starting at 0 and moving at most all the way to a value in [-1, 1], the result stays in
        // that range. One number is drawn per sample, filtered or not.
        filteredValue += smoothing * (random.range(-1.0f, 1.0f) - filteredValue);
        const float t = static_cast<float>(static_cast<double>(i) / sampleRate);
        samples[i] = filteredValue * loudness.gainAt(t);
    }
    return AudioClip({}, 1, sampleRate, std::move(samples));
}

AudioClip silence(float seconds, int sampleRate) {
    return AudioClip({}, 1, sampleRate, std::vector<float>(frameCount(seconds, sampleRate)));
}

namespace {

// A clip being built layer by layer in one buffer: a mix of many layers copies nothing.
class Layering {
public:
    explicit Layering(int sampleRate) : sampleRate_(sampleRate) {}
    explicit Layering(const AudioClip& base)
        : channels_(static_cast<std::size_t>(base.channels())), sampleRate_(base.sampleRate()),
          samples_(base.samples()), name_(base.name()) {}

    std::size_t frames() const { return samples_.size() / channels_; }

    /// `layer` times `layerGain` added in from frame `offset` on.
    void add(const AudioClip& layer, std::size_t offset, float layerGain) {
        if (layer.sampleRate() != sampleRate_) {
            log::warning("synth: a layer at " + std::to_string(layer.sampleRate()) +
                         " Hz cannot join a clip at " + std::to_string(sampleRate_) + " Hz; left out");
            return;
        }
        // The layer turns silent but still lengthens the result.
        if (!std::isfinite(layerGain)) layerGain = 0.0f;
        // Must come before the resize and the pointers below, since it replaces the buffer and
        // doubles the samples per frame.
        if (layer.channels() == 2 && channels_ == 1) widenToStereo();
        // Only ever grows, filling with silence: a 50-frame layer at offset 120 on a 100-frame
        // base gives 170 frames, 20 of them a silent gap. Growing can move the buffer, so the
        // write pointer is taken afterwards.
        samples_.resize(std::max(frames(), offset + layer.frames()) * channels_, 0.0f);
        float* to = samples_.data() + offset * channels_;
        const float* from = layer.samples().data();
        const std::size_t count = layer.frames();
        if (channels_ == static_cast<std::size_t>(layer.channels())) {
            for (std::size_t i = 0; i < count * channels_; ++i)
                to[i] += from[i] * layerGain;
        } else { // a mono layer into both sides
            for (std::size_t f = 0; f < count; ++f) {
                to[f * 2] += from[f] * layerGain;
                to[f * 2 + 1] += from[f] * layerGain;
            }
        }
    }

    // Moves the buffer out, so it can be called only on a Layering that is being given up.
    AudioClip clip() && {
        return AudioClip(std::move(name_), static_cast<int>(channels_), sampleRate_, std::move(samples_));
    }

private:
    // Expects a mono buffer, where the sample count equals the frame count.
    void widenToStereo() {
        std::vector<float> stereo(samples_.size() * 2);
        for (std::size_t f = 0; f < samples_.size(); ++f)
            stereo[f * 2] = stereo[f * 2 + 1] = samples_[f];
        samples_ = std::move(stereo);
        channels_ = 2;
    }

    std::size_t channels_ = 1;
    int sampleRate_;
    std::vector<float> samples_;
    std::string name_;
};

} // namespace

AudioClip overlay(const AudioClip& base, const AudioClip& layer, float atSeconds, float layerGain) {
    if (!std::isfinite(atSeconds) || atSeconds < 0.0f) atSeconds = 0.0f;
    // Copies the base with its name and channels, so the result keeps the base's name.
    Layering result(base);
    result.add(layer, frameCount(atSeconds, base.sampleRate()), layerGain);
    return std::move(result).clip();
}

AudioClip mix(const std::vector<AudioClip>& layers) {
    if (layers.empty()) return {};
    // The first layer sets the rate, and later ones at another rate are dropped by add. The result
    // has no name until finish gives it one.
    Layering result(layers.front().sampleRate());
    for (const AudioClip& layer : layers)
        result.add(layer, 0, 1.0f);
    return std::move(result).clip();
}

AudioClip concat(const std::vector<AudioClip>& parts) {
    if (parts.empty()) return {};
    Layering result(parts.front().sampleRate());
    for (const AudioClip& part : parts)
        result.add(part, result.frames(), 1.0f);
    return std::move(result).clip();
}

AudioClip gain(const AudioClip& clip, float factor) {
    if (!std::isfinite(factor)) factor = 0.0f;
    std::vector<float> samples = clip.samples();
    for (float& s : samples)
        s *= factor;
    return AudioClip(clip.name(), clip.channels(), clip.sampleRate(), std::move(samples));
}

AudioClip normalize(AudioClip clip, float peak) {
    float loudest = 0.0f;
    for (float s : clip.samples())
        loudest = std::max(loudest, std::abs(s));
    // A silent or empty clip would otherwise be divided by 0. With a loudest sample of 0.45 and a
    // peak of 0.9 the factor is 2.
    if (loudest <= 0.0f) return clip;
    return gain(clip, peak / loudest);
}

AudioClipPtr finish(std::string name, AudioClip clip) {
    // The name has to be set before the clip becomes const behind the shared pointer.
    clip.setName(std::move(name));
    return std::make_shared<const AudioClip>(std::move(clip));
}

} // namespace platform::synth
