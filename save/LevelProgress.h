#pragma once
// The level number the main menu hands to the level scenes, and the completed-levels count a won
// level may raise.

namespace platform {
class PreferenceStore;
}

namespace save {

/// The most levels "LevelCompletes" ever counts.
inline constexpr int maxLevelCompletes = 20;
/// The first level's build index, the lowest level number (build index 0 is the splash).
inline constexpr int firstLevel = 1;

/// The chosen level: process-wide, 1 when the program starts, never saved. Set by the main menu's
/// level buttons and read to load that level's scene; lowered by one by the in-level restart
/// after a mission is complete. The main menu exposes it as `MainMenue::LevelNo`.
int& levelNo();
/// Back to 1, as at program start (tests).
void resetLevelNo();
/// One level back, as the in-level restart does after a win; never below `firstLevel`.
void lowerLevelNo();

/// Counts a won level in "LevelCompletes" (the number of completed levels, which unlocks the
/// level buttons) and returns the player's new `WinMissions`. `levelPlayed` is the level actually
/// played, its build index: a win of level N raises a count of N - 1 (an absent count reads 0) to
/// N, so the newest unlocked level counts however it was reached (level button, "Next", after a
/// reset). Replaying an older level, or one past the next, leaves the count; it never goes past
/// `maxLevelCompletes`. The count is written back even when unchanged, so a win always leaves the
/// key present.
int recordLevelWin(platform::PreferenceStore& store, int levelPlayed);

} // namespace save
