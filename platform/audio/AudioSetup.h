#pragma once
/// Puts sound into an engine: the mixer as a service, with the device asked for.

namespace platform {

class AudioMixer;
class Engine;

enum class AudioDeviceKind {
    Null, ///< headless: mixed in step with unscaled time and dropped
    Sdl,  ///< the sound card (or SDL's dummy driver); the null device if SDL has no audio at all
};

/// Provides an AudioMixer on the device asked for and returns it. Call once, while setting the
/// engine up.
AudioMixer& provideAudio(Engine& engine, AudioDeviceKind kind);

} // namespace platform
