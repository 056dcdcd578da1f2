#pragma once
// A typical level for the level benchmarks and the replay check: a 70 x 70 m walled floor with
// 200 static boxes and 36 loose crates, the player's rig in the middle and a horde of chasing
// zombies on rings 20 to 28 m out, loaded through the build list as the game loads a level (its
// navmesh baked from the boxes). Everything is seeded, so two runs end in the same state.
//
// The boxes leave the zombies' rings and the player's spot free; the crates stand between them
// in the line of fire, so shots and running zombies push them about.

#include "content/PlayerPrefab.h"
#include "content/ZombiePrefab.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

inline constexpr double kFrame = 1.0 / 60.0;
/// The zombies of a typical level.
inline constexpr int kTypicalHorde = 14;

class TypicalLevel {
public:
    /// An engine with the game's services and the level's build list, on the splash scene.
    explicit TypicalLevel(int hordeSize = kTypicalHorde);
    ~TypicalLevel();
    TypicalLevel(const TypicalLevel&) = delete;
    TypicalLevel& operator=(const TypicalLevel&) = delete;

    /// Loads the level: its build and its navmesh bake.
    void load();
    /// Loads it and plays the opening, until the rifle is drawn and the zombies run.
    void start();
    void step(int frames = 1) { runner.step(frames); }

    /// The player looks at the floor a few metres ahead and holds the trigger of a rifle that
    /// needs no reload, or lets go.
    void holdFire(bool firing);
    /// The crowd's levels of detail count from the player (see NavigationWorld).
    void useLevelsOfDetail();
    /// The zombies go back to their starts with their hit points and the rifle gets its rounds
    /// back, so a long run keeps measuring a chase rather than a settled heap.
    void restartChase();

    /// One line per object: name, position, rotation, and the state a player would notice.
    std::vector<std::string> describeState() const;

    platform::Engine engine;
    platform::HeadlessRunner runner;
    platform::GameServices services;
    content::PlayerRig rig;
    std::vector<content::Zombie> zombies;

private:
    void build();
    void buildBoxes();
    void buildCrates();
    void buildHorde();

    int hordeSize_;
    std::vector<platform::Vector3> starts_;
};

/// Where zombie `index` of a horde of `count` stands at the start.
platform::Vector3 hordeStart(int index, int count);

} // namespace bench
