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
/// level buttons, read to load that level's scene and by `recordLevelWin`, lowered by one by the
/// in-level restart after a mission is complete. The main menu exposes it as `MainMenue::LevelNo`.
int& levelNo();
/// Back to 1, as at program start (tests).
void resetLevelNo();
/// One level back, as the in-level restart does after a win; never below `firstLevel`.
void lowerLevelNo();

/// Counts a won level in "LevelCompletes" and returns the player's new `WinMissions`. The count goes
/// up by one only when the level won is the next one to unlock (the stored count, or 1 on a fresh
/// store) and never past `maxLevelCompletes`. The count is written back even when unchanged, so a
/// win always leaves the key present.
int recordLevelWin(platform::PreferenceStore& store, int levelNumber = levelNo());

} // namespace save
