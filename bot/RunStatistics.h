#pragma once
// The figures of a balance run: for each level and skill, how often the bot won, how long its wins
// took (median and the spread from the tenth to the ninetieth percentile), the coins it earned,
// the health it had left, how much time the clock still held and how far the nearest zombie
// stayed from the guarded spot, and what each loss came from.

#include "bot/LevelWatch.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bot {

struct Spread {
    double median = 0.0;
    double low = 0.0;  ///< tenth percentile
    double high = 0.0; ///< ninetieth percentile
    double least = 0.0;
};

struct LevelFigures {
    int level = 0;
    std::string skill;
    int runs = 0;
    int wins = 0;
    std::optional<Spread> secondsToClear; ///< over the wins
    Spread coins;                         ///< over every run
    std::optional<Spread> healthLeft;     ///< over the wins
    std::optional<Spread> countdownMargin;
    std::optional<Spread> protectMargin; ///< over every run: how close it came, lost or won
    std::array<int, 5> losses{};         ///< by LossCause

    double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

/// The spread of the values (nearest-rank percentiles); none for no values.
std::optional<Spread> spreadOf(std::vector<double> values);

LevelFigures summarise(int level, std::string skill, const std::vector<RunResult>& runs);

/// The level's figures in a few lines for a person.
std::string describe(const LevelFigures& figures);

/// One Markdown table of every level: the win rate at each skill and the practised player's
/// figures beside it. `figures` holds each level at "new" and "practised" (either may be missing).
std::string balanceTable(const std::vector<LevelFigures>& figures);

} // namespace bot
