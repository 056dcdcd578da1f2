#pragma once
// How well the bot plays: how long it takes to react to what it sees, and how far its aim strays.
// A new player reacts late, turns jerkily and sprays; a practised one is quick and steady.

#include <optional>
#include <string>
#include <string_view>

namespace bot {

struct BotSkill {
    std::string name;
    /// Seconds from seeing something (a new target, a zombie in reach, an empty clip) to acting.
    float reactionSeconds = 0.25f;
    /// How far the aim strays from where the bot means to aim, in degrees (it wanders, re-drawn
    /// every `aimDriftSeconds`).
    float aimErrorDegrees = 1.0f;
    float aimDriftSeconds = 0.5f;
    /// Share of the remaining turn the thumb makes on the look stick each frame.
    float turnGain = 0.3f;
    /// Backs away from an awake zombie closer than this, in metres.
    float keepClearMetres = 5.0f;
    /// Reloads a half-empty clip when nothing is near, instead of waiting for it to run dry.
    bool reloadsEarly = true;
    /// Throws grenades at a group of at least this many zombies.
    int grenadeGroup = 3;
};

/// A player on his first days with the game.
BotSkill newPlayer();
/// A player who knows the levels.
BotSkill practisedPlayer();

/// "new" or "practised"; none for any other name.
std::optional<BotSkill> skillNamed(std::string_view name);

} // namespace bot
