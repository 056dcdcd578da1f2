#pragma once
// A small level put together from the game's prefabs, for the window tests and the drawing
// benchmark until the game's own levels are in the build list: a street at dusk with a tiled
// floor, brick walls, wooden crates, a red barrel, a health pickup, two street lamps, the
// player's rig with his HUD and panels, and zombies walking up to him.

#include "content/PlayerPrefab.h"
#include "content/ZombiePrefab.h"

#include <vector>

namespace platform {
class Engine;
}

namespace demo {

struct DemoLevel {
    content::PlayerRig rig;
    std::vector<content::Zombie> zombies;
};

/// Builds the level into the engine's open scene; `zombieCount` zombies stand in rows ahead of
/// the player.
DemoLevel buildDemoLevel(platform::Engine& engine, int zombieCount);

/// A menu-like screen: a camera over the same street, a title and a column of buttons.
void buildDemoMenu(platform::Engine& engine);

} // namespace demo
