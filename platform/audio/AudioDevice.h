#pragma once
/// Where the mixed sound goes: a sound card through SDL, or nowhere (headless runs, tests,
/// bots). The mixer owns one device and calls it at the engine's audio step, once per frame;
/// the device then asks the mixer for as many samples as it needs and tells the clock.
///
/// Output is always interleaved stereo float at the device's sample rate.

#include <string_view>

namespace platform {

class AudioMixer;
class Time;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Short name for logs: "null", or the SDL driver ("pulseaudio", "alsa", "dummy", "disk").
    virtual std::string_view name() const = 0;
    virtual int sampleRate() const = 0;

    /// The mixer has taken the device; `time` holds the engine's clocks at that moment.
    virtual void attach(const Time& /*time*/) {}
    /// Once per frame, on the main thread: have the mixer mix what the device needs now.
    virtual void service(AudioMixer& mixer, const Time& time) = 0;
    /// The audio clock in seconds: how much of the mix the listener has heard by now.
    virtual double clockSeconds(const AudioMixer& mixer) const = 0;
};

} // namespace platform
