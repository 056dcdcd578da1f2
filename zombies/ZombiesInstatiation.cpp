/*
 * Polls the enemy count shown on screen until it parses and is low enough, then activates the
 * reserve zombies and disables itself to end the polling. An unreadable text is logged once and
 * tried again next frame.
 */
#include "zombies/ZombiesInstatiation.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <string>

namespace {
// The whole text as a decimal integer, or nothing.
bool ParseCount(const std::string& text, int& count) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // The number must fill the whole text: "12 left" stops early and is refused, as is a value too
    // large for int.
    return error == std::errc() && stop == end && !text.empty();
}
} // namespace

void ZombiesInstatiation::update() {
    const platform::Text* counter = TatalEnemiesText.get();
    if (!counter) return;
    int shown = 0;
    if (!ParseCount(counter->text, shown)) {
        // Waits for a readable count rather than guessing.
        if (!warnedUnreadable_)
            platform::log::warning("Reserve zombies cannot read the enemy count '" + counter->text + "'");
        warnedUnreadable_ = true;
        return;
    }
    if (shown > zombieActivationNo) return;
    for (const auto& zombie : ZombiesArray)
        if (platform::GameObject* object = zombie.get()) object->setActive(true);
    setEnabled(false);
}
