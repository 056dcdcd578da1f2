#pragma once
/// A small synthesis kit for the game's sounds, so shots, clicks, reloads, pain and zombie
/// groans are written in content as code instead of shipped as files:
///
///     using namespace platform::synth;
///     auto shot = finish("PistolShot",
///                        normalize(mix({noise(0.25f, Envelope::percussive(0.2f), 7, 3000.0f),
///                                       sweep(180.0f, 60.0f, 0.2f, Envelope::percussive(0.18f))})));
///
/// Everything is mono at 48 kHz unless said otherwise, and deterministic: the same call gives
/// the same samples on every run (noise comes from the engine's seeded generator).
///
/// Limits: layers of different sample rates are not resampled; such a layer is left out with a
/// warning. Durations at or below 0 (or not finite) give empty clips.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::synth {

inline constexpr int kSampleRate = AudioClip::kDefaultSampleRate;

enum class Wave { Sine, Square, Triangle, Saw };

/// Attack, decay, sustain, release: the loudness over a sound. It rises from 0 to 1 over
/// `attack`, falls to `sustain` over `decay`, holds, and fades to 0 over the last `release`
/// seconds of the sound. In a sound too short for all three phases they shrink alike to fit.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;

    static Envelope adsr(float attack, float decay, float sustain, float release);
    /// A struck sound: full at once, dying away over `decay` seconds.
    static Envelope percussive(float decay);
    /// Loudness `seconds` into a sound lasting `duration` seconds.
    float gainAt(float seconds, float duration) const;
};

AudioClip tone(float hz, float seconds, Envelope envelope = {}, Wave wave = Wave::Sine,
               int sampleRate = kSampleRate);
/// A tone gliding from `fromHz` to `toHz` (evenly in pitch, so octaves take equal time).
AudioClip sweep(float fromHz, float toHz, float seconds, Envelope envelope = {}, Wave wave = Wave::Sine,
                int sampleRate = kSampleRate);
/// White noise in [-1, 1] from `seed`; with `lowPassHz` > 0, darkened by a one-pole low-pass
/// (quieter too: normalize afterwards for a full-scale burst).
AudioClip noise(float seconds, Envelope envelope = {}, std::uint64_t seed = 1, float lowPassHz = 0.0f,
                int sampleRate = kSampleRate);
AudioClip silence(float seconds, int sampleRate = kSampleRate);

/// `layer` added into `base` from `atSeconds` on, times `gain`; the result is as long as both
/// need, stereo if either is, at the base's rate.
AudioClip overlay(const AudioClip& base, const AudioClip& layer, float atSeconds, float gain = 1.0f);
/// The layers summed, all starting at 0.
AudioClip mix(const std::vector<AudioClip>& layers);
/// The parts one after another.
AudioClip concat(const std::vector<AudioClip>& parts);
AudioClip gain(const AudioClip& clip, float factor);
/// Scaled so that the loudest sample reaches `peak`; silence stays silent.
AudioClip normalize(AudioClip clip, float peak = 0.9f);
/// The clip named and ready to share with sources.
AudioClipPtr finish(std::string name, AudioClip clip);

} // namespace platform::synth
