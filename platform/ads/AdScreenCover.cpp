/*
 * A count of covers decides when the game's time scale and volume are saved, held at 0 and given
 * back. Between the first cover and the last uncover, draw picks up new settings as the values to
 * restore and then holds both at 0 again.
 */
#include "platform/ads/AdScreenCover.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace platform {

void AdScreenCover::cover() {
    if (covers_++ > 0) return;
    timeScaleToRestore_ = engine_.time().timeScale();
    if (const AudioMixer* mixer = engine_.service<AudioMixer>()) volumeToRestore_ = mixer->masterVolume();
    holdStill();
}

void AdScreenCover::uncover() {
    // An uncover without a cover is ignored, so the count never drops below 0.
    if (covers_ == 0) return;
    if (--covers_ > 0) return;
    engine_.time().setTimeScale(timeScaleToRestore_);
    if (AudioMixer* mixer = engine_.service<AudioMixer>()) mixer->setMasterVolume(volumeToRestore_);
}

void AdScreenCover::draw(Engine& /*engine*/) {
    if (covers_ == 0) return;
    // A setting made by the game during this frame is what it wants once the ad has gone.
    Time& time = engine_.time();
    if (time.timeScaleSets() != heldSets_) timeScaleToRestore_ = time.timeScale();
    if (const AudioMixer* mixer = engine_.service<AudioMixer>(); mixer && mixer->masterVolume() != 0.0f)
        volumeToRestore_ = mixer->masterVolume();
    holdStill();
}

void AdScreenCover::holdStill() {
    engine_.time().setTimeScale(0.0f);
    // Read after our own set, so that draw does not take it for one of the game's.
    heldSets_ = engine_.time().timeScaleSets();
    if (AudioMixer* mixer = engine_.service<AudioMixer>()) mixer->setMasterVolume(0.0f);
}

} // namespace platform
