#pragma once
// Watches one level being played and tells how it went: won or lost and why, how long the clear
// took, the coins it paid, the health left, and how close the countdown and the guarded spot came
// to losing it. It reads the game's own state (the player, the mission rules); it never changes it.

#include "platform/core/Reference.h"

#include <optional>
#include <string>

namespace platform {
class Engine;
}
class FPSPlayer;
class ExtraWork;
class TimeScript;

namespace bot {

enum class Outcome { Playing, Won, Lost, TimedOut };

/// Why a level was lost.
enum class LossCause { None, Zombies, Clock, Spot, TimedOut };
std::string_view lossCauseName(LossCause cause);
std::optional<LossCause> lossCauseNamed(std::string_view name);

struct RunResult {
    int level = 0;
    std::uint64_t seed = 0;
    Outcome outcome = Outcome::Playing;
    LossCause cause = LossCause::None;
    double secondsPlayed = 0.0; ///< game time from the start to the last kill (won) or the end
    int coinsEarned = 0;
    float healthLeft = 0.0f;
    std::optional<double> countdownMargin; ///< seconds left on the clock at the last kill
    std::optional<double> protectMargin;   ///< metres the nearest zombie stayed outside the ring

    bool won() const { return outcome == Outcome::Won; }
    /// One line, "level=3 seed=7 outcome=won ...", that `parse` reads back.
    std::string line() const;
    static std::optional<RunResult> parse(std::string_view line);
};

class LevelWatch {
public:
    LevelWatch(platform::Engine& engine, int level, std::uint64_t seed);

    /// Looks at the level after a frame; the outcome holds once it is decided.
    void observe();
    /// Ends a run that was not decided in time.
    void timeOut();
    bool decided() const { return result_.outcome != Outcome::Playing; }
    const RunResult& result() const { return result_; }

private:
    bool findLevel();
    void decideLoss();

    platform::Engine& engine_;
    RunResult result_;
    platform::Ref<FPSPlayer> player_;
    platform::Ref<ExtraWork> rules_;
    platform::Ref<TimeScript> clock_;
    int startCoins_ = 0;
    double startTime_ = 0.0;
    bool cleared_ = false;
};

} // namespace bot
