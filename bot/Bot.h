#pragma once
// The bot: plays the game through the touch controls alone, as a player would. Each frame it
// looks at the scene (BotEyes), decides, and lays its hands on the named buttons, sticks and
// widgets (BotHands): it presses through the briefing, picks the zombie that threatens most (in a
// protect level the one nearest the spot), turns onto it with the look stick and fires, reloads,
// switches to a loaded weapon when the one in hand runs dry, throws a grenade at a group, backs
// away from zombies in reach, walks the navmesh towards zombies it cannot see, and picks up health
// and ammunition when it needs them and nothing is near.
//
// The skill (BotSkill) sets how late it reacts and how far its aim strays. It draws its own
// random numbers from a source of its own, so the game's random sequence is the same whether the
// bot or a replay of its hands plays.
//
// Sources by concern: Bot.cpp (the frame, panels, targets, weapons, grenades), BotAiming.cpp (the
// look stick), BotMoving.cpp (the move stick, paths, pickups).

#include "bot/BotEyes.h"
#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "platform/core/Random.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Engine;
class GameObject;
} // namespace platform

namespace bot {

class Bot {
public:
    Bot(platform::Engine& engine, BotHands& hands, BotSkill skill, std::uint64_t seed);

    /// Looks, decides and lays its hands on the controls for this frame. Call once a frame at the
    /// input step (a HeadlessRunner frame script), before the controls are read.
    void act();

    const BotSkill& skill() const { return skill_; }
    const Sight& sight() const { return eyes_.sight(); }

private:
    // ---- Bot.cpp ----
    void answerPanels();
    void play();
    void chooseTarget();
    float threatOf(const SeenZombie& zombie) const;
    const SeenZombie* target() const;
    void fireAtTarget();
    /// Whether the zombie is worth a shot from here: it is coming, or near enough to hit.
    bool inRange(const SeenZombie& zombie) const;
    /// Learns how far the view jumps up as a round leaves the weapon in hand: the shot goes where
    /// the kicked view points, so a player who has seen his shots land high holds that much low.
    void watchKick();
    float kickOf(int slot) const;
    void reload();
    void chooseWeapon();
    bool throwGrenade();
    std::optional<platform::Vector3> grenadeGroup() const;
    /// The moment something first became true, after which the bot may react to it.
    bool reacted(bool condition, double& since) const;

    // ---- BotAiming.cpp ----
    struct Turn {
        float yaw = 0.0f;
        float pitch = 0.0f;
    };
    Turn turnTowards(platform::Vector3 point) const;
    void driftAim();
    /// Turns the look stick to bring the view `turn` degrees round, a share of it each frame.
    void lookBy(Turn turn);
    void lookAt(platform::Vector3 point);
    float offTarget(platform::Vector3 point) const;

    // ---- BotMoving.cpp ----
    void move();
    bool keepClear();
    bool fetchPickup();
    void hunt();
    void walkTowards(platform::Vector3 goal, bool faceTheWay);
    /// Pushes the move stick towards the world direction (on the ground), steering round walls.
    void walk(platform::Vector3 direction);
    std::optional<platform::Vector3> clearWay(platform::Vector3 direction) const;
    bool stuck();

    platform::Engine& engine_;
    BotHands& hands_;
    BotSkill skill_;
    platform::Random random_;
    BotEyes eyes_;
    double clock_ = 0.0; ///< seconds the bot has played, paused or not

    // Panels
    double briefingSeen_ = -1.0;

    // Targets and aim
    platform::Ref<platform::GameObject> target_;
    double targetSince_ = 0.0;
    Turn aimError_;
    double nextDrift_ = 0.0;
    bool firedLastFrame_ = false;
    std::array<float, 8> kickBySlot_{}; ///< degrees the view jumped at a shot, per weapon slot
    int lastSlot_ = -1;
    int lastClip_ = 0;
    float lastPitch_ = 0.0f;
    bool looked_ = false; ///< the look stick was set this frame

    // Reactions
    double emptySince_ = -1.0;
    double threatSince_ = -1.0;
    double lastReload_ = -10.0;
    double lastSwitch_ = -10.0;
    double lastGrenade_ = -10.0;
    double grenadeUntil_ = -1.0;
    double lastUse_ = -10.0;
    platform::Ref<platform::GameObject> usedPickup_;
    int usesOnPickup_ = 0;
    std::vector<platform::Ref<platform::GameObject>> refusedPickups_; ///< pressed on, never taken

    // Walking
    std::vector<platform::Vector3> path_;
    platform::Vector3 pathGoal_;
    double pathAt_ = -10.0;
    platform::Vector3 progressAt_;
    double progressTime_ = 0.0;
    double lastWalk_ = -10.0;
    double sidestepUntil_ = -1.0;
    platform::Vector3 sidestep_;
};

} // namespace bot
