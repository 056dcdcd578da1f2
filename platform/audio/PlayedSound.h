#pragma once
/// One entry of the mixer's log of what played, for tests and bots: "the shot sounded at 0.1 s,
/// scheduled, at volume 0.8".

#include <string>

namespace platform {

struct PlayedSound {
    std::string clipName;
    std::string sourceName;   ///< the name of the source's scene object
    float volumeScale = 1.0f; ///< the one-shot's scale; 1 for play and playScheduled
    float volume = 1.0f;      ///< the source's volume when asked
    float pitch = 1.0f;       ///< the source's pitch when asked
    double startTime = 0.0;   ///< audio-clock seconds of the sample it starts on
    bool scheduled = false;   ///< asked for with playScheduled
    bool oneShot = false;     ///< asked for with playOneShot
};

} // namespace platform
