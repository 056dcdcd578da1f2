#pragma once
/// A sound emitter on a scene object: the weapon's shot and reload sources, the player's pain
/// and hit-marker sources, the menu's music and click sources.
///
/// The fields are read by the mixer at each block, so a change of volume or pitch while a
/// sound plays is heard from the next block on (the game sets pitch = time scale for bullet
/// time). `play` starts the clip in `clip` from its start (restarting it if it plays);
/// `playOneShot` plays another clip over whatever plays, and each one-shot keeps its own volume
/// scale; `playScheduled` starts the clip on the exact sample of the audio clock given. `stop`
/// silences every sound of the source, one-shots too; disabling or removing the source stops it.
/// Changing `clip` ends the sound `play` started (one-shots go on).
///
/// With no AudioMixer in the engine nothing plays (noted once in the log). A request on a source
/// that is disabled or on an inactive object, a null clip, a negative or non-finite volume scale
/// or audio time is reported (the first problem of each source) and skipped; an unusable audio
/// time plays now.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioMixer;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f; ///< 0..1
    float pitch = 1.0f;  ///< 0..3; 1 is the clip's own speed
    /// 0 plays the sound as it is (2D), 1 places it at this object for the listener (3D).
    float spatialBlend = 0.0f;
    float panStereo = 0.0f;     ///< -1 left .. 1 right
    float minDistance = 1.0f;   ///< 3D: full volume up to here
    float maxDistance = 500.0f; ///< 3D: silent beyond
    bool loop = false;
    bool playOnAwake = true; ///< play `clip` when the source is enabled
    bool mute = false;       ///< silent, but the sound runs on

    void play();
    void playOneShot(AudioClipPtr oneShotClip, float volumeScale = 1.0f);
    void playScheduled(double audioTime);
    void stop();
    /// True while any sound of the source plays or waits for its scheduled start.
    bool isPlaying() const;
    /// Seconds into the clip that `play` started (0 before its scheduled start, or when none).
    double time() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    AudioMixer* mixer();
    AudioMixer* mixer() const;
    AudioMixer* mixerToPlay(const char* request);
    void report(const std::string& problem);

    bool reported_ = false;
    bool reportedNoMixer_ = false;
};

} // namespace platform
