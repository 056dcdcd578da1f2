#include "platform/core/Time.h"

#include <algorithm>

namespace platform {

namespace {
// Weight of the newest frame in the smoothed frame time: about the last ten frames count.
constexpr float kSmoothing = 0.2f;
} // namespace

void Time::beginFrame(double unscaledSeconds) {
    const double clamped = std::clamp(unscaledSeconds, 0.0, static_cast<double>(maximumDeltaTime_));
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(clamped);
    unscaledTime_ += clamped;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += static_cast<double>(deltaTime_);
    smoothDeltaTime_ =
        frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothing;
}

} // namespace platform
