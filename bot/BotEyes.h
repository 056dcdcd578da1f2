#pragma once
// What the bot sees of the scene each frame, as a player's eyes would: where he stands and looks,
// the zombies in the level (where they are, whether they are coming, whether a wall hides them),
// the health and enemy-count numbers on the HUD, the rounds in his weapon, the pickups on the
// floor, the ring round the spot he must protect, and the panels that cover the level.

#include "platform/core/Reference.h"
#include "platform/core/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class GameObject;
} // namespace platform

namespace bot {

struct SeenZombie {
    platform::Ref<platform::GameObject> object;
    platform::Vector3 feet;
    platform::Vector3 chest; ///< where a shot is best placed
    float distance = 0.0f;   ///< from the player's feet, on the ground
    bool visible = false;    ///< nothing solid between the eye and its chest
    bool coming = false;     ///< it moved lately or stands in reach: it is after the player
};

enum class PickupKind { Health, Ammo, Weapon };

struct SeenPickup {
    platform::Ref<platform::GameObject> object;
    PickupKind kind = PickupKind::Health;
    platform::Vector3 position;
};

struct WeaponSight {
    int slot = -1; ///< the weapon in hand, in the weapon table's order
    int clip = 0;  ///< rounds in it
    int clipSize = 0;
    int reserve = 0;
    bool switching = false; ///< a weapon is being lowered or drawn
    bool reloading = false;
    bool semiAuto = false;         ///< one shot per press
    std::vector<int> roundsBySlot; ///< clip and reserve of every weapon carried
    int grenades = 0;
};

struct Sight {
    std::string scene;
    bool inLevel = false; ///< a player stands in the scene
    // Panels over the level.
    bool briefing = false;
    bool missionComplete = false;
    bool gameOver = false;
    bool paused = false;

    platform::Vector3 eye;
    platform::Vector3 feet;
    float yaw = 0.0f;   ///< degrees, 0 looking north (+z), positive to the right
    float pitch = 0.0f; ///< degrees, positive looking up
    int health = 0;
    int enemiesLeft = 0;
    WeaponSight weapon;
    std::vector<SeenZombie> zombies; ///< the living ones, nearest first
    std::vector<SeenPickup> pickups;
    std::optional<platform::Vector3> guardedSpot;
    float guardedRadius = 0.0f;
    double time = 0.0; ///< game time
    // How the player set up his controls.
    float lookSensitivity = 4.0f;
    float stickDeadzone = 0.25f;
};

class BotEyes {
public:
    explicit BotEyes(platform::Engine& engine) : engine_(engine) {}

    /// Looks at the scene now.
    const Sight& look();
    const Sight& sight() const { return sight_; }

private:
    struct Track {
        platform::Ref<platform::GameObject> object;
        platform::Vector3 lastFeet;
        double lastMoved = -100.0;
    };

    void lookAtPlayer(platform::GameObject& player);
    void lookAtZombies();
    void lookAtPickups();
    void lookAtPanels();
    bool canSee(platform::Vector3 from, platform::Vector3 to, const platform::GameObject& target) const;
    Track& trackOf(platform::GameObject& zombie);

    platform::Engine& engine_;
    Sight sight_;
    std::vector<Track> tracks_;
};

} // namespace bot
