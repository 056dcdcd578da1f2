/*
 * Follows one run of a level and sums it up in a RunResult, which can be written as a line of
 * key=value fields and read back. observe() first finds the player, the rules and the clock, then
 * refreshes the figures on each call and settles the outcome. Once that is decided, further calls
 * change nothing. timeOut() closes a run that is still open, so it belongs after the last
 * observe().
 */
#include "bot/LevelWatch.h"

#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/SceneContract.h"
#include "player/FPSPlayer.h"
#include "zombies/CharacterDamage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace bot {

namespace {

// Indexed by the numeric value of LossCause, so the order must match the enum; lossCauseNamed()
// counts to the same 5.
constexpr std::string_view kCauseNames[] = {"none", "zombies", "clock", "spot", "timed-out"};

bool protectRule(const ExtraWork& rules) {
    return rules.LevelNo == 7 || rules.LevelNo == 8 || rules.LevelNo == 10;
}

// The rules' own radii: 4 m without a clock, 9 m with one.
float guardRadius(const ExtraWork& rules) {
    // Meaningful only where protectRule() holds, since any number other than 10 gets 9.
    return rules.LevelNo == 10 ? 4.0f : 9.0f;
}

// Rules 7 and 8 are in protectRule() too, so such a level can yield both margins; 10 has a spot
// but no clock.
bool countdownRule(const ExtraWork& rules) {
    const int rule = rules.LevelNo;
    return rule == 0 || rule == 5 || rule == 7 || rule == 8 || rule == 9;
}

std::string_view outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Won:
        return "won";
    case Outcome::Lost:
        return "lost";
    case Outcome::TimedOut:
        return "timed-out";
    case Outcome::Playing:
        break;
    }
    return "playing";
}

template <class Number>
bool read(std::string_view text, Number& value) {
    // The whole text must be a number: "12" passes, "" and "12x" fail. The latter still leaves 12
    // in value, so callers must heed the result.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string_view lossCauseName(LossCause cause) {
    return kCauseNames[static_cast<int>(cause)];
}

std::optional<LossCause> lossCauseNamed(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (kCauseNames[i] == name) return static_cast<LossCause>(i);
    return std::nullopt;
}

std::string RunResult::line() const {
    char text[512];
    // The names are copied into strings because %s needs a closing zero, which a string_view does
    // not promise. Rounding makes the line inexact: 12.34567 seconds is written as 12.346 and read
    // back so.
    std::snprintf(text, sizeof text,
                  "level=%d seed=%llu outcome=%s cause=%s seconds=%.3f coins=%d health=%.1f", level,
                  static_cast<unsigned long long>(seed), std::string(outcomeName(outcome)).c_str(),
                  std::string(lossCauseName(cause)).c_str(), secondsPlayed, coinsEarned,
                  static_cast<double>(healthLeft));
    std::string out = text;
    if (countdownMargin) out += " clock=" + std::to_string(*countdownMargin);
    if (protectMargin) out += " spot=" + std::to_string(*protectMargin);
    return out;
}

// Level and outcome are required, other known fields keep their defaults when absent, and unknown
// keys are skipped. A field without an equals sign, such as the empty one between two spaces,
// rejects the line.
std::optional<RunResult> RunResult::parse(std::string_view line) {
    RunResult result;
    bool sawLevel = false;
    bool sawOutcome = false;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view field = line.substr(0, space);
        // The last field needs its own case: npos + 1 wraps to 0, which would hand back the same
        // text and loop for ever.
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        bool ok = true;
        if (key == "level") {
            ok = read(value, result.level);
            sawLevel = true;
        } else if (key == "seed") {
            ok = read(value, result.seed);
        } else if (key == "outcome") {
            sawOutcome = true;
            // "playing" is not accepted, so the line of an undecided run does not parse.
            if (value == "won")
                result.outcome = Outcome::Won;
            else if (value == "lost")
                result.outcome = Outcome::Lost;
            else if (value == "timed-out")
                result.outcome = Outcome::TimedOut;
            else
                ok = false;
        } else if (key == "cause") {
            const auto cause = lossCauseNamed(value);
            ok = cause.has_value();
            if (cause) result.cause = *cause;
        } else if (key == "seconds") {
            ok = read(value, result.secondsPlayed);
        } else if (key == "coins") {
            ok = read(value, result.coinsEarned);
        } else if (key == "health") {
            ok = read(value, result.healthLeft);
        } else if (key == "clock") {
            double margin = 0.0;
            ok = read(value, margin);
            result.countdownMargin = margin;
        } else if (key == "spot") {
            double margin = 0.0;
            ok = read(value, margin);
            result.protectMargin = margin;
        }
        if (!ok) return std::nullopt;
    }
    if (!sawLevel || !sawOutcome) return std::nullopt;
    return result;
}

LevelWatch::LevelWatch(platform::Engine& engine, int level, std::uint64_t seed) : engine_(engine) {
    result_.level = level;
    result_.seed = seed;
}

bool LevelWatch::findLevel() {
    if (player_) return true;
    platform::GameObject* object = engine_.find(platform::scene::kPlayerName);
    FPSPlayer* player = object ? object->getComponent<FPSPlayer>() : nullptr;
    if (!player) return false;
    player_ = player;
    // Coins and time are noted once, at the first sight of the player, so the result holds
    // differences: 120 coins then and 150 now give 30.
    startCoins_ = player->PlayerCoins;
    startTime_ = engine_.time().time();
    // A level without this object still counts as found; the rules and clock stay empty and are
    // tested before use.
    if (platform::GameObject* rules = engine_.findWithTag("ScriptManager")) {
        rules_ = rules->getComponent<ExtraWork>();
        clock_ = rules->getComponent<TimeScript>();
    }
    return true;
}

void LevelWatch::observe() {
    if (decided() || !findLevel()) return;
    FPSPlayer& player = *player_;
    result_.secondsPlayed = engine_.time().time() - startTime_;
    result_.coinsEarned = player.PlayerCoins - startCoins_;
    result_.healthLeft = player.hitPoints;

    if (const ExtraWork* rules = rules_.get(); rules && protectRule(*rules)) {
        const platform::Vector3 spot = rules->transform().position();
        // Starts from the closest approach so far, so the margin can only shrink over the run.
        double nearest = result_.protectMargin.value_or(std::numeric_limits<double>::infinity());
        for (platform::GameObject* zombie : engine_.findAllWithTag(platform::scene::kFleshTag)) {
            const CharacterDamage* damage = zombie->getComponent<CharacterDamage>();
            if (!damage || damage->hitPoints <= 0.0f) continue;
            const platform::Vector3 at = zombie->transform().position();
            // Distance on the ground less the ring's radius: a zombie 6 m and 8 m off along the
            // two axes is 10 m away, which leaves 1 m with a 9 m ring. Below 0 it stands inside.
            nearest = std::min(
                nearest, static_cast<double>(std::hypot(at.x - spot.x, at.z - spot.z) - guardRadius(*rules)));
        }
        // Still infinite when no living zombie has been measured yet; the margin then stays unset.
        if (std::isfinite(nearest)) result_.protectMargin = nearest;
    }

    // Health below 1 is a loss, so 0.5 does not survive. This comes before the win test: dying in
    // the same frame as the last zombie is a loss.
    if (player.hitPoints < 1.0f) {
        decideLoss();
        return;
    }
    if (!cleared_ && player.TotalEnemies <= 0) {
        cleared_ = true;
        // The time left is kept only under rules that have a countdown, and is read at the moment
        // the level is cleared.
        if (const TimeScript* clock = clock_.get(); clock && rules_ && countdownRule(*rules_))
            result_.countdownMargin = clock->totalTime;
        result_.outcome = Outcome::Won;
    }
}

// Zombies are the cause unless something else fits. The clock is asked before the spot because
// rules 7 and 8 have both, and a spent clock then wins; a lost spot is told by the rules component
// being disabled.
void LevelWatch::decideLoss() {
    result_.outcome = Outcome::Lost;
    result_.cause = LossCause::Zombies;
    const ExtraWork* rules = rules_.get();
    const TimeScript* clock = clock_.get();
    if (clock && rules && countdownRule(*rules) && clock->totalTime <= 0.0f)
        result_.cause = LossCause::Clock;
    else if (rules && protectRule(*rules) && !rules->enabled())
        result_.cause = LossCause::Spot;
}

void LevelWatch::timeOut() {
    // A win or loss already settled stands. A run in which no player was ever found ends here as
    // timed out.
    if (decided()) return;
    result_.outcome = Outcome::TimedOut;
    result_.cause = LossCause::TimedOut;
}

} // namespace bot
