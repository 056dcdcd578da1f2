#pragma once
/// The engine's clocks. Game rules use scaled time, which stands still at time scale 0; the
/// unscaled frame time keeps counting so menus can animate behind a paused level. The audio
/// clock is the audio layer's sample clock; until one is attached it follows unscaled time, which
/// is also what the null audio device of headless runs does.

#include <cstdint>
#include <functional>

namespace platform {

class Time {
public:
    /// Scaled seconds since the engine started.
    double time() const { return time_; }
    /// Scaled seconds since the active scene was loaded.
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    /// Unscaled seconds since the engine started.
    double unscaledTime() const { return unscaledTime_; }

    /// Scaled seconds of this frame; the fixed step while fixed steps run. 0 at time scale 0.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Frame time smoothed over recent frames, scaled like deltaTime.
    float smoothDeltaTime() const { return smoothDeltaTime_; }

    float timeScale() const { return timeScale_; }
    /// Negative scales are taken as 0.
    void setTimeScale(float scale) {
        timeScale_ = scale > 0.0f ? scale : 0.0f;
        ++timeScaleSets_;
    }
    /// How many times the time scale has been set, to any value: lets a layer that holds the
    /// game still (an ad over it) tell the game's own settings from its own.
    std::uint64_t timeScaleSets() const { return timeScaleSets_; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Bullet time shortens the physics step with the time scale. Values at or below 0 are ignored.
    /// A change lasts until the next scene load, which goes back to the engine's configured step
    /// (EngineOptions::fixedDeltaTime), so no level inherits a step the one before shortened.
    void setFixedDeltaTime(float step) {
        if (step > 0.0f) fixedDeltaTime_ = step;
    }

    /// Longest unscaled frame time the game sees: a stall (loading, a debugger) is cut to this so
    /// that physics and timers do not leap.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float limit) {
        if (limit > 0.0f) maximumDeltaTime_ = limit;
    }

    /// Frames begun since the engine started; the first frame is number 1.
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Seconds of the audio sample clock (unscaled, double precision).
    double audioTime() const { return audioClock_ ? audioClock_() : unscaledTime_; }
    void setAudioClock(std::function<double()> clock) { audioClock_ = std::move(clock); }

private:
    friend class Engine;
    friend class Scenes;

    /// Starts a frame that lasted `unscaledSeconds` of wall or scripted time.
    void beginFrame(double unscaledSeconds);
    /// A scene has just replaced the last: its clock starts, on the configured physics step.
    void markLevelLoaded() {
        levelLoadTime_ = time_;
        fixedDeltaTime_ = configuredFixedDeltaTime_;
    }
    void configureFixedDeltaTime(float step) {
        setFixedDeltaTime(step);
        configuredFixedDeltaTime_ = fixedDeltaTime_;
    }

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double levelLoadTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float smoothDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float configuredFixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
    std::uint64_t timeScaleSets_ = 0;
    bool inFixedStep_ = false;
    std::function<double()> audioClock_;
};

} // namespace platform
