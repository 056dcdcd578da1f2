/*
 * Converts ad outcomes to their names and back through one shared table, so the two directions
 * cannot disagree.
 */
#include "platform/ads/AdSimulation.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<AdOutcome, std::string_view>, 4> kOutcomeNames{{
    {AdOutcome::PlayerChooses, "player"},
    {AdOutcome::Finished, "finished"},
    {AdOutcome::Skipped, "skipped"},
    {AdOutcome::Failed, "failed"},
}};

} // namespace

std::string_view toString(AdOutcome outcome) {
    for (const auto& [value, name] : kOutcomeNames)
        if (value == outcome) return name;
    return "player";
}

std::optional<AdOutcome> adOutcomeFromString(std::string_view name) {
    for (const auto& [value, known] : kOutcomeNames)
        if (known == name) return value;
    // The match is exact, so "Finished" with a capital or an empty string gives no outcome.
    return std::nullopt;
}

} // namespace platform
