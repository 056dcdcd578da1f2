#pragma once
/// The mixer: every sound that plays is a voice here, mixed into stereo for the device.
///
/// - Clock: the mixer counts the frames it has mixed. `audioTime()` is the device's clock (for
///   the null device exactly frames mixed / rate); the mixer makes it the engine's audio clock
///   (`Time::audioTime`) for as long as it lives. Provide it when the engine is set up: the
///   clock starts at 0 then.
/// - Voices: a source has at most one main voice (play, playScheduled) and any number of
///   one-shots; at the voice limit a new voice takes the place of the oldest. A main voice ends
///   when its clip ends (unless the source loops), when the source's clip is changed, or when
///   the source is stopped, disabled or removed.
/// - Blocks: a source's volume, pitch, pan, loop, mute and position are read once per mix call,
///   so a change takes effect from the next block (one frame's worth, headless).
/// - Pitch resamples by linear interpolation between neighbouring samples: pitch 2 plays a clip
///   in half the time an octave up, pitch 0 holds the voice silent where it is. Pitch is limited
///   to 0..3. Clips at another rate than the device's are resampled the same way.
/// - Gains: volume (0..1) x one-shot scale x master volume x listener volume. Pan is a balance
///   (0 leaves both sides at full). `spatialBlend` mixes that 2D gain with a 3D one: inverse
///   distance from `minDistance` on (full inside it, silent past `maxDistance`), panned by the
///   side of the listener the source is on. Without a listener 3D sounds play as 2D.
/// - Output is clipped to [-1, 1].
/// - Log: every started voice is written to a bounded log of PlayedSound, oldest dropped first.
///
/// Limits: main thread only (the SDL device's callback only reads the ring the mixer fills).

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/PlayedSound.h"
#include "platform/core/EngineHooks.h"
#include "platform/core/Reference.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class AudioListener;
class AudioSource;
class Engine;

class AudioMixer : public EngineHooks {
public:
    struct Options {
        int maxVoices = 32;
        std::size_t logCapacity = 256;
    };

    /// Takes the device (a null device if none is given) and becomes the engine's audio clock.
    AudioMixer(Engine& engine, std::unique_ptr<AudioDevice> device, Options options);
    AudioMixer(Engine& engine, std::unique_ptr<AudioDevice> device)
        : AudioMixer(engine, std::move(device), Options{}) {}
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    /// The audio clock in seconds (unscaled, double).
    double audioTime() const { return device_->clockSeconds(*this); }
    std::uint64_t mixedFrames() const { return mixedFrames_; }

    /// Mixes the next `frames` frames into `out` (interleaved stereo, overwritten) and moves the
    /// sample clock on by that much. Devices call this; tests may too, to hear exact samples.
    void mix(float* out, std::size_t frames);

    float masterVolume() const { return masterVolume_; }
    /// Clamped to 0..1.
    void setMasterVolume(float volume);

    /// Silent while the app is away from the screen (the sounds run on, unheard), whatever the
    /// master volume, which a full-screen ad may be holding at 0 meanwhile.
    bool mutedInBackground() const { return mutedInBackground_; }
    void enteredBackground(Engine&) override { mutedInBackground_ = true; }
    void enteredForeground(Engine&) override { mutedInBackground_ = false; }

    std::size_t voiceCount() const { return voices_.size(); }
    int maxVoices() const { return maxVoices_; }

    /// Oldest first.
    const std::vector<PlayedSound>& playedSounds() const { return played_; }
    void clearPlayedSounds() { played_.clear(); }

    AudioDevice& device() const { return *device_; }

    void mixAudio(Engine& engine) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        Ref<AudioSource> source;
        AudioClipPtr clip;
        std::uint64_t startFrame = 0; // absolute frame of the mix it starts on
        double position = 0.0;        // frames into the clip, fractional
        float volumeScale = 1.0f;
        bool oneShot = false;
        std::uint64_t serial = 0; // age, for stealing the oldest
        bool finished = false;
    };
    struct Gains {
        float left = 1.0f;
        float right = 1.0f;
    };

    // For AudioSource.
    void start(AudioSource& source, AudioClipPtr clip, float volumeScale, std::optional<double> audioTime,
               bool oneShot);
    void stop(const AudioSource& source);
    bool isPlaying(const AudioSource& source) const;
    double playbackSeconds(const AudioSource& source) const;
    // For AudioListener.
    void listenerEnabled(AudioListener& listener);
    void listenerDisabled(const AudioListener& listener);

    Gains gainsFor(const AudioSource& source, float volumeScale);
    void mixVoice(Voice& voice, const AudioSource& source, float* out, std::size_t frames);
    /// Mixes a voice whose every frame falls on a whole sample from `first` on; returns where it
    /// stopped (before `frames` when a clip that does not loop ran out) and moves `position` on.
    static std::size_t mixWholeSamples(const AudioClip& clip, bool loops, Gains gains, float* out,
                                       std::size_t first, std::size_t frames, double& position);
    void record(const AudioSource& source, const AudioClip& clip, float volumeScale, std::uint64_t startFrame,
                bool scheduled, bool oneShot);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    int sampleRate_;
    int maxVoices_;
    std::size_t logCapacity_;
    std::uint64_t mixedFrames_ = 0;
    std::uint64_t nextSerial_ = 1;
    float masterVolume_ = 1.0f;
    bool mutedInBackground_ = false;
    std::vector<Voice> voices_;
    Ref<AudioListener> listener_;
    bool reportedNoListener_ = false;
    std::vector<PlayedSound> played_;
};

} // namespace platform
