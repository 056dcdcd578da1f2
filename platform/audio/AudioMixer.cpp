/*
 * Keeps the list of voices that sources start and stop, and adds them up into stereo blocks. Once
 * per frame `mixAudio` hands control to the device, which asks `mix` for the frames it needs; for
 * each voice `mix` has the gains and the step through the clip worked out afresh, then the samples
 * added to the block. The counter of mixed frames ties it together: scheduled starts are measured
 * against it, and during a mix it marks where the block begins.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kMaxPitch = 3.0f;
// How far a 3D sound fully to one side leans: the far ear still hears a fifth of it.
constexpr float kSpatialPanDepth = 0.8f;

// Sources and the listener expose plain fields that can hold anything; a NaN let through here
// would end up in the shared output sums.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Balance: 0 leaves both sides at full, -1 silences the right, 1 the left.
void balance(float pan, float& left, float& right) {
    pan = math::clamp(finiteOr(pan, 0.0f), -1.0f, 1.0f);
    // Only the side away from the pan is lowered: 0.25 gives left 0.75 and right 1.
    left = pan > 0.0f ? 1.0f - pan : 1.0f;
    right = pan < 0.0f ? 1.0f + pan : 1.0f;
}

} // namespace

// The sample rate is read from `device_`, not from the moved-from parameter, which relies on
// `device_` being declared first. At least one voice is allowed, so a full list is never empty
// when `start` looks for the oldest.
AudioMixer::AudioMixer(Engine& engine, std::unique_ptr<AudioDevice> device, Options options)
    : engine_(engine), device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()),
      sampleRate_(device_->sampleRate()), maxVoices_(std::max(options.maxVoices, 1)),
      logCapacity_(options.logCapacity) {
    device_->attach(engine_.time());
    engine_.time().setAudioClock([this] { return audioTime(); });
    played_.reserve(logCapacity_); // filled up during play without asking for more
    // A listener enabled before the mixer existed could not sign in.
    if (AudioListener* listener = engine_.findObjectOfType<AudioListener>()) listener_ = listener;
}

AudioMixer::~AudioMixer() {
    // The clock function holds a pointer to this mixer, so it must be taken back before the mixer
    // is gone.
    engine_.time().setAudioClock({});
}

void AudioMixer::setMasterVolume(float volume) {
    masterVolume_ = math::clamp01(finiteOr(volume, 1.0f));
}

void AudioMixer::mixAudio(Engine& engine) {
    device_->service(*this, engine.time());
}

// ---------------------------------------------------------------------------------------------
// Voices.

void AudioMixer::start(AudioSource& source, AudioClipPtr clip, float volumeScale,
                       std::optional<double> audioTime, bool oneShot) {
    // A new main voice replaces the source's old one, while its one-shots ring on. Doing this
    // before the limit check frees a place, so a restart at the limit need not cost another source
    // its voice.
    if (!oneShot)
        std::erase_if(voices_, [&](const Voice& v) { return !v.oneShot && v.source.get() == &source; });

    std::uint64_t startFrame = mixedFrames_;
    // A time already mixed, or NaN, starts at the next block. At 48000 Hz a time of 1.5 s is frame
    // 72000, which is kept if only 60000 are mixed. The upper bound keeps the cast within what 64
    // bits can hold.
    if (audioTime) {
        const double frame = std::round(*audioTime * sampleRate_);
        if (frame > static_cast<double>(mixedFrames_))
            startFrame = frame < 9.0e18 ? static_cast<std::uint64_t>(frame) : mixedFrames_;
    }

    // Age counts from the call to `start`, so a voice still waiting for its scheduled time can be
    // the one that gives way.
    if (voices_.size() >= static_cast<std::size_t>(maxVoices_)) {
        const auto oldest =
            std::min_element(voices_.begin(), voices_.end(),
                             [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
        voices_.erase(oldest);
    }
    // Must come before the clip pointer is moved into the voice, since it reads the clip's name.
    record(source, *clip, volumeScale, startFrame, audioTime.has_value(), oneShot);
    Voice& voice = voices_.emplace_back();
    voice.source = Ref<AudioSource>(source);
    voice.clip = std::move(clip);
    voice.startFrame = startFrame;
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.serial = nextSerial_++;
}

// Ends the one-shots of the source as well as its main voice.
void AudioMixer::stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == &source; });
}

// Voices waiting for their start frame, or held at pitch 0, count as playing too.
bool AudioMixer::isPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source; });
}

// The position is in frames of the clip, hence the clip's own rate: 12000 frames into a 24000 Hz
// clip is 0.5 s. It moves on a block at a time and stays 0 while the voice waits.
double AudioMixer::playbackSeconds(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return v.position / v.clip->sampleRate();
    return 0.0;
}

void AudioMixer::record(const AudioSource& source, const AudioClip& clip, float volumeScale,
                        std::uint64_t startFrame, bool scheduled, bool oneShot) {
    // Capacity 0 turns the log off; going on would rotate an empty vector.
    if (logCapacity_ == 0) return;
    // A full log hands its oldest entry, with the memory of its names, to the newest: a level
    // full of groans and shots writes its log without asking for memory.
    if (played_.size() < logCapacity_)
        played_.emplace_back();
    else
        std::rotate(played_.begin(), played_.begin() + 1, played_.end());
    // A reused entry still carries its old values, so a field added to the log has to be assigned
    // here too.
    PlayedSound& entry = played_.back();
    entry.clipName = clip.name();
    entry.sourceName = source.gameObject().name();
    entry.volumeScale = volumeScale;
    entry.volume = source.volume;
    entry.pitch = source.pitch;
    entry.startTime = static_cast<double>(startFrame) / sampleRate_;
    entry.scheduled = scheduled;
    entry.oneShot = oneShot;
}

void AudioMixer::listenerEnabled(AudioListener& listener) {
    if (listener_ && listener_.get() != &listener)
        log::warning("audio: a second AudioListener on \"" + listener.gameObject().name() +
                     "\" replaces the one on \"" + listener_->gameObject().name() + "\"");
    listener_ = listener;
}

void AudioMixer::listenerDisabled(const AudioListener& listener) {
    // A listener that was replaced earlier may be disabled later; it must not sign out its
    // successor.
    if (listener_.get() == &listener) listener_.reset();
}

// ---------------------------------------------------------------------------------------------
// Mixing.

AudioMixer::Gains AudioMixer::gainsFor(const AudioSource& source, float volumeScale) {
    Gains flat;
    balance(source.panStereo, flat.left, flat.right);

    const float blend = math::clamp01(finiteOr(source.spatialBlend, 0.0f));
    Gains gains = flat;
    const AudioListener* listener = listener_.get();
    if (blend > 0.0f && !listener && !reportedNoListener_) {
        reportedNoListener_ = true;
        log::info("audio: no AudioListener; 3D sounds play as 2D");
    }
    if (blend > 0.0f && listener) {
        const Vector3 toSource = source.transform().position() - listener->transform().position();
        const float distance = toSource.magnitude();
        // The floor keeps the near distance above zero, and the far one is never less than it.
        // With a near distance of 2, a source 8 away is heard at 2 / 8 = 0.25.
        const float nearest = std::max(finiteOr(source.minDistance, 1.0f), 1e-3f);
        const float farthest = std::max(finiteOr(source.maxDistance, 500.0f), nearest);
        float attenuation = 1.0f;
        if (distance > farthest)
            attenuation = 0.0f;
        else if (distance > nearest)
            attenuation = nearest / distance;
        // The dot product runs from -1 (left) to 1 (right). A source on top of the listener has no
        // direction and is centred, which also avoids dividing by zero.
        const float side =
            distance > 1e-4f ? Vector3::dot(toSource / distance, listener->transform().right()) : 0.0f;
        Gains spatial;
        balance(side * kSpatialPanDepth, spatial.left, spatial.right);
        gains.left = flat.left * (1.0f - blend) + spatial.left * attenuation * blend;
        gains.right = flat.right * (1.0f - blend) + spatial.right * attenuation * blend;
    }

    // Muting only zeroes the gain: the voice is still mixed, so it keeps its place and comes back
    // where it would have been.
    float volume = source.mute || mutedInBackground_
                       ? 0.0f
                       : math::clamp01(finiteOr(source.volume, 0.0f)) * volumeScale * masterVolume_;
    if (listener) volume *= std::max(finiteOr(listener->volume, 1.0f), 0.0f);
    gains.left *= volume;
    gains.right *= volume;
    return gains;
}

// Needs a clip with at least one frame and a whole `position`; `mixVoice` checks both before
// calling.
std::size_t AudioMixer::mixWholeSamples(const AudioClip& clip, bool loops, Gains gains, float* out,
                                        std::size_t first, std::size_t frames, double& position) {
    const std::size_t clipFrames = clip.frames();
    const float* samples = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    auto index = static_cast<std::size_t>(position);
    std::size_t i = first;
    while (i < frames) {
        if (index >= clipFrames) {
            if (!loops) break;
            index %= clipFrames;
        }
        // Copies up to the end of the block or the clip, whichever is nearer. A looping clip of
        // 100 frames at index 90 fills 256 frames in runs of 10, 100, 100 and 46.
        const std::size_t run = std::min(frames - i, clipFrames - index);
        float* to = out + i * 2;
        if (stereo) {
            const float* from = samples + index * 2;
            for (std::size_t k = 0; k < run; ++k) {
                to[k * 2] += from[k * 2] * gains.left;
                to[k * 2 + 1] += from[k * 2 + 1] * gains.right;
            }
        } else {
            const float* from = samples + index;
            for (std::size_t k = 0; k < run; ++k) {
                to[k * 2] += from[k] * gains.left;
                to[k * 2 + 1] += from[k] * gains.right;
            }
        }
        i += run;
        index += run;
    }
    // May equal the clip's length when clip and block end together; the next call wraps it, or
    // `mixVoice` takes it as the end.
    position = static_cast<double>(index);
    return i;
}

void AudioMixer::mixVoice(Voice& voice, const AudioSource& source, float* out, std::size_t frames) {
    const std::uint64_t blockStart = mixedFrames_;
    if (voice.startFrame >= blockStart + frames) return; // waits for a later block
    const AudioClip& clip = *voice.clip;
    const std::size_t clipFrames = clip.frames();
    // Beyond this point the length is used as a divisor when looping, so it must not be 0.
    if (clipFrames == 0) {
        voice.finished = true;
        return;
    }

    const float pitch = math::clamp(finiteOr(source.pitch, 1.0f), 0.0f, kMaxPitch);
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz device moves on by
    // 0.5.
    const double step = static_cast<double>(pitch) * clip.sampleRate() / sampleRate_;
    if (step <= 0.0) return; // pitch 0: held where it is, silent
    const Gains gains = gainsFor(source, voice.volumeScale);
    const bool loops = !voice.oneShot && source.loop;
    const double length = static_cast<double>(clipFrames);
    const float* samples = clip.samples().data();
    const bool stereo = clip.channels() == 2;

    // Lets a voice begin inside a block: start frame 1000 in a block from 900 gives offset 100. A
    // voice already running gives 0.
    const auto first = static_cast<std::size_t>(std::max(voice.startFrame, blockStart) - blockStart);
    double position = voice.position;
    // The position is tested as well because a voice whose pitch has just returned to 1 may stand
    // between two samples.
    if (step == 1.0 && position == std::floor(position)) {
        // Most sounds play at pitch 1 from their first sample: every frame falls on a sample,
        // so the interpolation adds nothing and the samples are copied straight in (the same
        // sums to the bit, and several times faster).
        const std::size_t end = mixWholeSamples(clip, loops, gains, out, first, frames, position);
        voice.position = position;
        // The second test catches a clip that ends exactly with the block, so it does not linger
        // as a voice until the next one.
        if (end < frames || (!loops && position >= length)) voice.finished = true;
        return;
    }
    for (std::size_t i = first; i < frames; ++i) {
        if (position >= length) {
            if (!loops) {
                voice.finished = true;
                break;
            }
            // Keeps the overshoot so the loop stays in time: position 101.5 in a clip of 100
            // frames goes on at 1.5, not 0.
            position = std::fmod(position, length);
        }
        const auto index = static_cast<std::size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        // Past the last sample a looping clip leans into its first; a clip that ends holds it.
        std::size_t next = index + 1;
        if (next >= clipFrames) next = loops ? 0 : index;
        float left = 0.0f, right = 0.0f;
        if (stereo) {
            left = samples[index * 2] + (samples[next * 2] - samples[index * 2]) * fraction;
            right = samples[index * 2 + 1] + (samples[next * 2 + 1] - samples[index * 2 + 1]) * fraction;
        } else {
            left = right = samples[index] + (samples[next] - samples[index]) * fraction;
        }
        out[i * 2] += left * gains.left;
        out[i * 2 + 1] += right * gains.right;
        position += step;
    }
    voice.position = position;
    if (!voice.finished && !loops && position >= length) voice.finished = true;
}

void AudioMixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& voice : voices_) {
        const AudioSource* source = voice.source.get();
        // A removed source takes its sounds with it; a new clip on the source ends the old one.
        if (!source || (!voice.oneShot && source->clip != voice.clip)) {
            // Only marked here, since erasing would upset the walk over the list.
            voice.finished = true;
            continue;
        }
        mixVoice(voice, *source, out, frames);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
    // Clipping waits until all voices are summed: 0.8 + 0.7 - 0.6 comes out as 0.9, where clipping
    // on the way would give 0.4.
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Comes last because `mixVoice` takes this counter as the start of the current block.
    mixedFrames_ += frames;
}

} // namespace platform
