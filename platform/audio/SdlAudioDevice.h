#pragma once
/// The sound card, through SDL: float stereo, 48 kHz by default.
///
/// The main thread mixes a little ahead at each audio step (two device buffers plus one and a
/// half frames' worth) into an AudioRing; SDL's callback thread drains it. An empty ring plays
/// silence and the clock waits, so the clock always tells the mix position being heard. The
/// clock counts the frames the device has taken, and between callbacks runs on at the sample
/// rate (never past what was taken), so it moves smoothly instead of in buffer-sized steps.
///
/// With no sound card SDL cannot open a device (ALSA prints errors to the terminal then): the
/// device falls back to SDL's "dummy" driver, which keeps the clock running with no output, and
/// says so in one warning (none more when even that fails: the caller warns then).
/// `SDL_AUDIODRIVER` picks a driver ("disk" writes the raw floats to `SDL_DISKAUDIOFILE`).
///
/// Limits: a sound scheduled for a moment that is already mixed starts at the first sample not
/// yet mixed, so at most the mix-ahead (about 40 ms at 60 frames a second) late. The dummy
/// driver's clock drifts from its nominal rate; tests drive the mixer directly instead.

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioRing.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SdlAudioDevice : public AudioDevice {
public:
    struct Options {
        int sampleRate = 48000;
        int bufferFrames = 512; ///< frames per callback
    };

    /// The default device, else the dummy driver; null when even that fails.
    static std::unique_ptr<SdlAudioDevice> open(Options options);
    static std::unique_ptr<SdlAudioDevice> open() { return open(Options{}); }
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view name() const override { return driver_; }
    int sampleRate() const override { return sampleRate_; }
    void service(AudioMixer& mixer, const Time& time) override;
    double clockSeconds(const AudioMixer& mixer) const override;

    /// Frames of silence played because the ring ran dry.
    std::uint64_t underrunFrames() const { return underrunFrames_.load(std::memory_order_relaxed); }

private:
    struct Opened;
    SdlAudioDevice(const Opened& opened);
    static void fillCallback(void* self, std::uint8_t* stream, int bytes);
    void fill(float* out, std::size_t frames);

    std::uint32_t device_ = 0;
    std::string driver_;
    int sampleRate_ = 0;
    int bufferFrames_ = 0;
    bool quitDriverOnClose_ = false; // the dummy driver was started by hand
    bool quitSubsystemOnClose_ = false;
    AudioRing ring_;
    std::vector<float> mixBuffer_;
    std::atomic<std::uint64_t> underrunFrames_{0};

    // Where the device was at its last callback, for the smooth clock.
    mutable std::mutex stampMutex_;
    std::uint64_t stampFramesBefore_ = 0;  // frames taken before the last callback
    std::uint64_t stampFramesTaken_ = 0;   // frames taken by it
    std::uint64_t stampTicks_ = 0;         // performance counter at it; 0 before the first
    mutable double lastClockFrames_ = 0.0; // main thread only: the clock never goes back
};

} // namespace platform
