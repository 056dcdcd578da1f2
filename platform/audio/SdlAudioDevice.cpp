/*
 * Plays the mixer's output through SDL, with two threads meeting at a ring buffer. On the main
 * thread service mixes just enough to keep the ring filled to a target; on SDL's callback thread
 * fill drains it and pads any shortage with silence. Each callback also stamps how many frames it
 * took and when, under a mutex, and clockSeconds turns that stamp into a smoothly moving position.
 * The device is opened paused and released as the last step of open, once the object is complete.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Room for a third of a second of mix-ahead (the longest frame the engine lets through) twice.
constexpr std::size_t kRingFrames = 32768;

SDL_AudioDeviceID openDevice(const SdlAudioDevice::Options& options, SDL_AudioCallback callback, void* self,
                             SDL_AudioSpec& obtained) {
    SDL_AudioSpec wanted{};
    wanted.freq = options.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(options.bufferFrames);
    wanted.callback = callback;
    // SDL keeps this raw pointer for the callback, so the object must stay at one address until
    // the device is closed.
    wanted.userdata = self;
    // No changes allowed: SDL converts to whatever the card wants behind our back.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

} // namespace

struct SdlAudioDevice::Opened {
    Options options;
    bool subsystem = false;
    bool handStartedDriver = false;
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(Options options) {
    if (options.sampleRate <= 0) options.sampleRate = 48000;
    // The upper bound also keeps the later cast to Uint16 from losing bits.
    options.bufferFrames = std::clamp(options.bufferFrames, 64, 8192);

    Opened opened{options};
    opened.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The device is built first so the callback has somewhere to point; it stays silent until
    // the device is unpaused.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(opened));
    device->quitSubsystemOnClose_ = opened.subsystem;

    SDL_AudioSpec obtained{};
    if (opened.subsystem)
        device->device_ = openDevice(options, &SdlAudioDevice::fillCallback, device.get(), obtained);
    if (device->device_ == 0) {
        // One warning whatever follows: the game runs silent either way.
        const std::string why = SDL_GetError();
        // The error text was copied first because the calls from here on can replace it.
        // SDL_AudioInit takes the driver by name, so the dummy is started whatever driver was
        // picked before.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) {
            device->quitDriverOnClose_ = true;
            device->device_ = openDevice(options, &SdlAudioDevice::fillCallback, device.get(), obtained);
        }
        if (device->device_ != 0)
            log::warning("audio: no sound device (" + why + "); the game runs silent on SDL's dummy driver");
    }
    if (device->device_ == 0) {
        log::info(std::string("audio: SDL could not open even its dummy driver (") + SDL_GetError() + ")");
        return nullptr; // the destructor shuts down what was started
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "sdl";
    device->sampleRate_ = obtained.freq;
    device->bufferFrames_ = obtained.samples;
    log::info("audio: SDL driver \"" + device->driver_ + "\", " + std::to_string(obtained.freq) + " Hz, " +
              std::to_string(obtained.samples) + " frames a callback");
    // SDL opens a device paused, so the callback starts running only after this call.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(const Opened& opened)
    : sampleRate_(opened.options.sampleRate), bufferFrames_(opened.options.bufferFrames),
      ring_(kRingFrames, 2) {}

// Closing the device comes first: SDL lets no callback run after it, so none can touch the ring
// while the members are destroyed.
SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (quitDriverOnClose_) SDL_AudioQuit();
    if (quitSubsystemOnClose_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fillCallback(void* self, std::uint8_t* stream, int bytes) {
    // A frame is two floats, 8 bytes, so a request for 4096 bytes is 512 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    static_cast<SdlAudioDevice*>(self)->fill(reinterpret_cast<float*>(stream), frames);
}

// Runs on SDL's thread. If 512 frames are wanted and the ring holds 300, the last 212 are zeroed
// and counted as underrun.
void SdlAudioDevice::fill(float* out, std::size_t frames) {
    const std::size_t got = ring_.read(out, frames);
    if (got < frames) {
        std::memset(out + got * 2, 0, (frames - got) * 2 * sizeof(float));
        underrunFrames_.fetch_add(frames - got, std::memory_order_relaxed);
    }
    const std::uint64_t ticks = SDL_GetPerformanceCounter();
    std::lock_guard lock(stampMutex_);
    // framesRead already includes this read, so it is taken off again. Only frames that came from
    // the ring count, which is why padding silence does not advance the clock.
    stampFramesBefore_ = ring_.framesRead() - got;
    stampFramesTaken_ = got;
    // Zero is reserved for "no callback yet", so a real reading of 0 is stored as 1.
    stampTicks_ = ticks == 0 ? 1 : ticks;
}

void SdlAudioDevice::service(AudioMixer& mixer, const Time& time) {
    const double frameAhead = std::ceil(static_cast<double>(time.unscaledDeltaTime()) * sampleRate_ * 1.5);
    // At 48000 Hz, 60 frames a second and 512-frame buffers this is 1024 plus about 1200 frames;
    // with 1424 queued, about 800 are mixed. The cap at the ring's capacity means the write always
    // fits, as the callback can only free more room meanwhile.
    const std::size_t lead = std::min(
        static_cast<std::size_t>(bufferFrames_) * 2 + static_cast<std::size_t>(frameAhead), ring_.capacity());
    const std::size_t queued = ring_.queued();
    if (queued >= lead) return;
    const std::size_t frames = lead - queued;
    mixBuffer_.resize(frames * 2);
    mixer.mix(mixBuffer_.data(), frames);
    ring_.write(mixBuffer_.data(), frames);
}

double SdlAudioDevice::clockSeconds(const AudioMixer& /*mixer*/) const {
    std::uint64_t before = 0, taken = 0, ticks = 0;
    {
        // The three values are copied under one lock so that they belong to the same callback.
        std::lock_guard lock(stampMutex_);
        before = stampFramesBefore_;
        taken = stampFramesTaken_;
        ticks = stampTicks_;
    }
    if (ticks != 0) {
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - ticks) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        // With 5120 frames before, 512 taken and 5 ms gone at 48000 Hz, this gives 5120 + 240 =
        // 5360. After 20 ms it rests at 5632 until the next callback.
        const double heard =
            static_cast<double>(before) + std::min(elapsed * sampleRate_, static_cast<double>(taken));
        lastClockFrames_ = std::max(lastClockFrames_, heard);
    }
    return lastClockFrames_ / sampleRate_;
}

} // namespace platform
