/*
 * Checks each request a source makes and passes it on to the engine's AudioMixer, which is looked
 * up anew on every call, so the source holds no pointer to it. A play request must find a mixer,
 * an active source, a clip and usable numbers, in that order, and the first check to fail ends it.
 * The three play calls end in the mixer's start and differ in the volume scale, the optional start
 * time and the one-shot flag they pass.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cmath>

namespace platform {

AudioMixer* AudioSource::mixer() {
    AudioMixer* found = engine().service<AudioMixer>();
    if (!found && !reportedNoMixer_) {
        reportedNoMixer_ = true;
        log::info("AudioSource on \"" + gameObject().name() +
                  "\": no audio mixer in this engine; nothing plays");
    }
    return found;
}

AudioMixer* AudioSource::mixer() const {
    return engine().service<AudioMixer>();
}

// Null tells the caller to return without a word, since whatever was wrong has been dealt with
// here. stop uses mixer() instead, because a disabled source may still be silenced.
AudioMixer* AudioSource::mixerToPlay(const char* request) {
    AudioMixer* found = mixer();
    if (found && !isActiveAndEnabled()) {
        report(std::string(request) + " on a disabled or inactive source skipped");
        return nullptr;
    }
    return found;
}

// One flag covers every kind of problem: after a warning about a missing clip, a bad volume scale
// on the same source goes unlogged.
void AudioSource::report(const std::string& problem) {
    if (reported_) return;
    reported_ = true;
    log::warning("AudioSource on \"" + gameObject().name() + "\": " + problem);
}

void AudioSource::play() {
    AudioMixer* target = mixerToPlay("play");
    if (!target) return;
    if (!clip) return report("play with no clip");
    target->start(*this, clip, 1.0f, std::nullopt, false);
}

void AudioSource::playOneShot(AudioClipPtr oneShotClip, float volumeScale) {
    AudioMixer* target = mixerToPlay("playOneShot");
    if (!target) return;
    if (!oneShotClip) return report("playOneShot with no clip");
    // NaN compares false with everything, so the sign test alone would let it through. A scale of
    // 0 is accepted.
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f)
        return report("playOneShot of \"" + oneShotClip->name() + "\" with volume scale " +
                      std::to_string(volumeScale) + " skipped");
    target->start(*this, std::move(oneShotClip), volumeScale, std::nullopt, true);
}

void AudioSource::playScheduled(double audioTime) {
    AudioMixer* target = mixerToPlay("playScheduled");
    if (!target) return;
    if (!clip) return report("playScheduled with no clip");
    if (!std::isfinite(audioTime)) {
        report("playScheduled at audio time " + std::to_string(audioTime) + "; playing now");
        // Zero is the start of the audio clock, so the time is already due; the request still
        // reaches the mixer as a scheduled one.
        audioTime = 0.0;
    }
    target->start(*this, clip, 1.0f, audioTime, false);
}

void AudioSource::stop() {
    if (AudioMixer* target = mixer()) target->stop(*this);
}

bool AudioSource::isPlaying() const {
    const AudioMixer* target = mixer();
    return target && target->isPlaying(*this);
}

double AudioSource::time() const {
    const AudioMixer* target = mixer();
    return target ? target->playbackSeconds(*this) : 0.0;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // A source being removed from a dying engine may outlive the mixer by a moment.
    if (AudioMixer* target = engine().service<AudioMixer>()) target->stop(*this);
}

} // namespace platform
