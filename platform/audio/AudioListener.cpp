/*
 * Signs the listener in with the mixer when enabled and out when disabled; without a mixer service
 * nothing happens.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioListener::onEnable() {
    if (AudioMixer* mixer = engine().service<AudioMixer>()) mixer->listenerEnabled(*this);
}

void AudioListener::onDisable() {
    if (AudioMixer* mixer = engine().service<AudioMixer>()) mixer->listenerDisabled(*this);
}

} // namespace platform
