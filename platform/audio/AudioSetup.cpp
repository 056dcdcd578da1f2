/*
 * Picks a device, builds the mixer around it and hands ownership to the engine. When SDL is not
 * wanted or does not open, the null device steps in, so the game runs on without sound.
 */
#include "platform/audio/AudioSetup.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

AudioMixer& provideAudio(Engine& engine, AudioDeviceKind kind) {
    std::unique_ptr<AudioDevice> device;
    if (kind == AudioDeviceKind::Sdl) {
        device = SdlAudioDevice::open();
        if (!device) log::warning("audio: no SDL audio at all; sound is mixed silently");
    }
    if (!device) device = std::make_unique<NullAudioDevice>();
    return engine.provide(std::make_unique<AudioMixer>(engine, std::move(device)));
}

} // namespace platform
