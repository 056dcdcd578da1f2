/*
 * Callers change the one shared level number through a reference; the stored count rises one level
 * at a time.
 */
#include "save/LevelProgress.h"

#include "save/PrefKeys.h"

#include <algorithm>

namespace save {

int& levelNo() {
    static int level = firstLevel;
    return level;
}

void resetLevelNo() {
    levelNo() = firstLevel;
}

void lowerLevelNo() {
    levelNo() = std::max(firstLevel, levelNo() - 1);
}

int recordLevelWin(platform::PreferenceStore& store, int levelPlayed) {
    int completed = read(store, keys::LevelCompletes);
    // With 4 completed, level 5 gives 5, while 3 or 6 leaves 4.
    const bool nextToComplete = levelPlayed >= firstLevel && levelPlayed == completed + 1;
    if (nextToComplete && levelPlayed <= maxLevelCompletes) completed = levelPlayed;
    write(store, keys::LevelCompletes, completed);
    return completed;
}

} // namespace save
