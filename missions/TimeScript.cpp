#include "missions/TimeScript.h"

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr float kLongestTime = 1.0e8f;
} // namespace

void TimeScript::update() {
    const platform::Time& time = engine().time();
    // A panel that stopped time during this frame (the briefing at level start) holds the clock
    // already, though the frame began at full speed.
    totalTime -= time.timeScale() > 0.0f ? time.deltaTime() : 0.0f;
    UpdateLevelTimer(totalTime);
}

void TimeScript::UpdateLevelTimer(float totalSeconds) {
    if (platform::Text* text = timer.get()) text->text = FormatLevelTime(totalSeconds);
}

std::string TimeScript::FormatLevelTime(float totalSeconds) {
    // A broken or absurd time still draws a readable number.
    if (!std::isfinite(totalSeconds)) totalSeconds = 0.0f;
    totalSeconds = platform::math::clamp(totalSeconds, -kLongestTime, kLongestTime);
    int minutes = static_cast<int>(std::floor(totalSeconds / 60.0f));
    // The remainder keeps the sign of the time left, as the display always did below zero.
    int seconds = platform::math::roundHalfToEven(std::fmod(totalSeconds, 60.0f));
    if (seconds == 60) {
        minutes += 1;
        seconds = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d:%s%02d", minutes, seconds < 0 ? "-" : "", std::abs(seconds));
    return text;
}
