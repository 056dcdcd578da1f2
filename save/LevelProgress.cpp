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

int recordLevelWin(platform::PreferenceStore& store, int levelNumber) {
    int winMissions = read(store, keys::LevelCompletes);
    // A fresh store reads as 1 here, so winning the first level counts without a stored count.
    if (winMissions < maxLevelCompletes && levelNumber == read(store, keys::LevelCompletes, 1)) ++winMissions;
    write(store, keys::LevelCompletes, winMissions);
    return winMissions;
}

} // namespace save
