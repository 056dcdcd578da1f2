/*
 * Holds the two ready-made skills and finds them by exact name, upper and lower case being
 * different; a name changed in a preset must be changed in skillNamed() too.
 */
#include "bot/BotSkill.h"

namespace bot {

BotSkill newPlayer() {
    // Designated initialisers must keep the order in which BotSkill declares its fields.
    return {.name = "new",
            .reactionSeconds = 0.6f,
            .aimErrorDegrees = 3.5f,
            .aimDriftSeconds = 0.35f,
            .turnGain = 0.15f,
            .keepClearMetres = 3.2f,
            .reloadsEarly = false,
            .grenadeGroup = 4};
}

BotSkill practisedPlayer() {
    return {.name = "practised",
            .reactionSeconds = 0.2f,
            .aimErrorDegrees = 0.6f,
            .aimDriftSeconds = 0.6f,
            .turnGain = 0.35f,
            .keepClearMetres = 3.5f,
            .reloadsEarly = true,
            .grenadeGroup = 3};
}

std::optional<BotSkill> skillNamed(std::string_view name) {
    if (name == "new") return newPlayer();
    if (name == "practised") return practisedPlayer();
    return std::nullopt;
}

} // namespace bot
