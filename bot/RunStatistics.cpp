/*
 * Boils the runs of a level down to medians and percentiles, then prints them for a person or as a
 * Markdown table. `summarise` sorts each run's numbers into lists and `spreadOf` turns every list
 * into a spread, or into none when it is empty. The printing side shows a missing spread as a dash
 * or leaves its line out.
 */
#include "bot/RunStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace bot {

namespace {

double percentile(const std::vector<double>& sorted, double share) {
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string number(double value, int decimals = 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string spreadText(const std::optional<Spread>& spread, int decimals, const char* unit) {
    if (!spread) return "-";
    return number(spread->median, decimals) + unit + " (" + number(spread->low, decimals) + "-" +
           number(spread->high, decimals) + ")";
}

std::string lossesText(const LevelFigures& figures) {
    std::string text;
    // Starts at 1 because index 0 is `LossCause::None`. The index is the enum's value, so a new
    // cause also needs a longer `losses` array.
    for (int cause = 1; cause < static_cast<int>(figures.losses.size()); ++cause) {
        if (figures.losses[cause] == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(figures.losses[cause]) + " " +
                std::string(lossCauseName(static_cast<LossCause>(cause)));
    }
    return text.empty() ? "-" : text;
}

std::string percent(double share) {
    return number(100.0 * share) + " %";
}

} // namespace

// Takes the values by copy because it sorts them.
std::optional<Spread> spreadOf(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    return Spread{percentile(values, 0.5), percentile(values, 0.1), percentile(values, 0.9), values.front()};
}

LevelFigures summarise(int level, std::string skill, const std::vector<RunResult>& runs) {
    LevelFigures figures;
    figures.level = level;
    figures.skill = std::move(skill);
    std::vector<double> seconds, coins, health, clock, spot;
    for (const RunResult& run : runs) {
        ++figures.runs;
        coins.push_back(run.coinsEarned);
        // Coins and the spot margin are gathered before the test for a win, so lost runs count in
        // them. Time, health and the clock margin come from wins alone.
        if (run.protectMargin) spot.push_back(*run.protectMargin);
        if (!run.won()) {
            ++figures.losses[static_cast<std::size_t>(run.cause)];
            continue;
        }
        ++figures.wins;
        seconds.push_back(run.secondsPlayed);
        health.push_back(run.healthLeft);
        if (run.countdownMargin) clock.push_back(*run.countdownMargin);
    }
    figures.secondsToClear = spreadOf(seconds);
    // With no runs at all the coins read as zeros, since this spread is not optional.
    figures.coins = spreadOf(coins).value_or(Spread{});
    figures.healthLeft = spreadOf(health);
    figures.countdownMargin = spreadOf(clock);
    figures.protectMargin = spreadOf(spot);
    return figures;
}

std::string describe(const LevelFigures& f) {
    std::string text = "Level " + std::to_string(f.level) + ", " + f.skill + " player: won " +
                       std::to_string(f.wins) + " of " + std::to_string(f.runs) + " (" +
                       percent(f.winRate()) + ")\n";
    text += "  time to clear  " + spreadText(f.secondsToClear, 1, " s") + "\n";
    text += "  coins earned   " + number(f.coins.median) + " (" + number(f.coins.low) + "-" +
            number(f.coins.high) + ")\n";
    text += "  health left    " + spreadText(f.healthLeft, 0, "") + "\n";
    // The margins appear only if some run had one, so a level without a countdown or a guarded
    // spot gets no empty line.
    if (f.countdownMargin)
        text += "  clock margin   " + spreadText(f.countdownMargin, 1, " s") + ", least " +
                number(f.countdownMargin->least, 1) + " s\n";
    if (f.protectMargin)
        text += "  spot margin    " + spreadText(f.protectMargin, 1, " m") + ", least " +
                number(f.protectMargin->least, 1) + " m\n";
    text += "  losses         " + lossesText(f) + "\n";
    return text;
}

std::string balanceTable(const std::vector<LevelFigures>& figures) {
    // The map puts the levels in rising order whatever the order of `figures`. It holds pointers
    // into that vector, and of two entries with the same level and skill the later one counts.
    std::map<int, std::map<std::string, const LevelFigures*>> byLevel;
    for (const LevelFigures& f : figures)
        byLevel[f.level][f.skill] = &f;
    std::string table = "| level | new: won | practised: won | time to clear | coins | health left | clock "
                        "margin | spot margin | "
                        "losses (new; practised) |\n"
                        "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& entry : byLevel) {
        const int level = entry.first;
        const auto& skills = entry.second;
        const auto find = [&](const char* skill) -> const LevelFigures* {
            const auto at = skills.find(skill);
            return at == skills.end() ? nullptr : at->second;
        };
        const LevelFigures* fresh = find("new");
        const LevelFigures* practised = find("practised");
        // The columns in the middle show one player only: the practised one, or the new one where
        // a level has no practised runs. Each level therefore needs figures for at least one of
        // the two.
        const LevelFigures* shown = practised ? practised : fresh;
        table += "| " + std::to_string(level) + " | " + (fresh ? percent(fresh->winRate()) : "-") + " | " +
                 (practised ? percent(practised->winRate()) : "-") + " | " +
                 spreadText(shown->secondsToClear, 0, " s") + " | " + number(shown->coins.median) + " | " +
                 spreadText(shown->healthLeft, 0, "") + " | " + spreadText(shown->countdownMargin, 0, " s") +
                 " | " + spreadText(shown->protectMargin, 1, " m") + " | " +
                 (fresh ? lossesText(*fresh) : "-") + "; " + (practised ? lossesText(*practised) : "-") +
                 " |\n";
    }
    return table;
}

} // namespace bot
