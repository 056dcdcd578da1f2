#pragma once
// The level's countdown in minutes and seconds. It runs on game time, so it stands still while a
// panel holds time at 0.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

#include <string>

namespace platform {
class Text;
}

class TimeScript : public platform::Component {
public:
    float totalTime = 120.0f;
    platform::Ref<platform::Text> timer;

    void UpdateLevelTimer(float totalSeconds);
    /// "m:ss" for a number of seconds: whole minutes rounded down, seconds to the nearest (halves
    /// to even), 60 carried into the minutes.
    static std::string FormatLevelTime(float totalSeconds);

protected:
    void update() override;
};
