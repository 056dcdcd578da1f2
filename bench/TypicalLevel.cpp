/*
 * Builds a repeatable level in code and drives it frame by frame, for timing or for comparing
 * runs. The constructor registers the scenes, saves the preferences and works out the horde's
 * starting points; loading "Level 1" then runs the build, which fills in the rig and the zombies.
 * Firing, the detail focus and the restart work on that rig, so they come after a load. Starting
 * points and zombies share one index, which ties the build to the restart. The state is written
 * out as text in sorted order, so two runs can be compared line by line.
 */
#include "bench/TypicalLevel.h"

#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/ScriptedControls.h"
#include "platform/kit/MouseLook.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace bench {

using namespace platform;

namespace {

constexpr float kHalfFloor = 35.0f;
constexpr int kBoxes = 200;
constexpr int kCrateRows = 6;
// The horde's rings, and the free ground round the player and in front of them.
constexpr float kInnerRing = 20.0f;
constexpr float kRingSpacing = 1.2f;
constexpr float kClearAround = 4.0f;
constexpr float kClearFrom = 19.0f;
constexpr float kClearTo = 30.0f;
constexpr int kAk47 = static_cast<int>(save::WeaponSlot::AK47);

// The collider and the navmesh source get one size on the same turned object, so what bodies bump
// into and what the navmesh is baked from agree.
void addBox(Engine& engine, const std::string& name, Vector3 center, Vector3 size, float yaw = 0.0f) {
    GameObject& box = engine.createObject(name);
    box.transform().setPosition(center);
    box.transform().setRotation(Quaternion::angleAxis(yaw, Vector3::up()));
    box.addComponent<BoxCollider>().size = size;
    box.addComponent<NavMeshSource>().size = size;
}

} // namespace

// Walks outwards to the ring that holds the index and spreads that ring's zombies evenly; expects
// 0 <= index < count. A ring has one place per 1.2 m of circumference: 104 at 20 m, 111 at 21.2 m.
// Index 150 of 200 passes the first ring; the second holds the remaining 96, so the angle is 46/96
// of a turn.
Vector3 hordeStart(int index, int count) {
    // Rings as full as they need to be, the inner ones first, so any horde keeps its spacing.
    float radius = kInnerRing;
    int first = 0;
    for (;;) {
        const int ringSize = static_cast<int>(2.0f * 3.14159265f * radius / kRingSpacing);
        if (index < first + ringSize || first + ringSize >= count) {
            const int onRing = std::min(ringSize, count - first);
            const float angle = 6.2831853f * static_cast<float>(index - first) / static_cast<float>(onRing);
            return {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        }
        first += ringSize;
        radius += kRingSpacing;
    }
}

TypicalLevel::TypicalLevel(int hordeSize)
    : engine(EngineOptions{1, static_cast<float>(kFrame)}), runner(engine, {kFrame, 1}),
      services(provideGameServices(engine)), hordeSize_(hordeSize) {
    log::setMinimumLevel(LogLevel::Warning);
    save::resetLevelNo();
    // The splash takes index 0, so level n has build index n. The builder of level 1 captures
    // this, so the object must stay where it was made; the class can't be copied.
    std::vector<SceneDefinition> scenes{{"Splash", [](Engine&) {}}};
    scenes.push_back({"Level 1", [this](Engine&) { build(); }});
    for (int level = 2; level <= 10; ++level)
        scenes.push_back({"Level " + std::to_string(level), [](Engine&) {}});
    scenes.push_back({"Main Menue", [](Engine&) {}});
    engine.scenes().setBuildList(std::move(scenes));
    // What the main menu leaves saved before a level starts.
    PreferenceStore& prefs = services.preferences;
    save::write(prefs, save::keys::PlayerCoins, 50);
    save::write(prefs, save::keys::CurrentWeapon, std::string("AK47"));
    save::write(prefs, save::keys::SoundValue, 0.8f);
    save::write(prefs, save::keys::MusicValue, 0.8f);
    save::write(prefs, save::keys::GameSensitivityFinal, 4.0f);
    save::write(prefs, save::keys::AutomaticFiringbool, 0);
    for (int i = 0; i < hordeSize_; ++i)
        starts_.push_back(hordeStart(i, hordeSize_));
}

TypicalLevel::~TypicalLevel() {
    save::resetLevelNo();
}

void TypicalLevel::load() {
    engine.scenes().loadScene("Level 1");
}

void TypicalLevel::start() {
    load();
    step(90); // the opening draw of the rifle
}

// The rig comes before the mission rules and the horde because both take pointers from it. The
// player goes to the origin, which the box placement keeps free.
void TypicalLevel::build() {
    Engine::BuildScope scope(engine);
    addBox(engine, "Floor", {0, -0.5f, 0}, {2 * kHalfFloor, 1, 2 * kHalfFloor});
    // The walls are 1 m thick and centred half a metre beyond the floor's edge, so their inner
    // faces stand at 35 m; the extra 2 m of length closes the corners.
    addBox(engine, "Wall North", {0, 1.5f, kHalfFloor + 0.5f}, {2 * kHalfFloor + 2, 3, 1});
    addBox(engine, "Wall South", {0, 1.5f, -kHalfFloor - 0.5f}, {2 * kHalfFloor + 2, 3, 1});
    addBox(engine, "Wall East", {kHalfFloor + 0.5f, 1.5f, 0}, {1, 3, 2 * kHalfFloor + 2});
    addBox(engine, "Wall West", {-kHalfFloor - 0.5f, 1.5f, 0}, {1, 3, 2 * kHalfFloor + 2});
    buildBoxes();
    buildCrates();

    rig = content::buildPlayer(engine, {});
    rig.player->TotalEnemies = hordeSize_;
    GameObject& count = engine.createObject("Enemy Count");
    count.setTag("TotalEnemies");
    count.addComponent<Text>();
    GameObject& rules = engine.createObject("Mission Rules");
    rules.setTag("ScriptManager");
    rules.addComponent<TimeScript>().totalTime = 1e9f; // no countdown ends a long run
    ExtraWork& extra = rules.addComponent<ExtraWork>();
    extra.LevelNo = 0;
    extra.FPSPlayerInstance = rig.player;
    buildHorde();
}

// The fixed seed gives the same boxes on every load. Refused spots use up random numbers too, so
// an added draw, a changed limit or another order moves the boxes that follow, and the navmesh
// with them.
void TypicalLevel::buildBoxes() {
    Random random(7);
    int made = 0;
    while (made < kBoxes) {
        const Vector3 at{random.range(-kHalfFloor + 2, kHalfFloor - 2), 0,
                         random.range(-kHalfFloor + 2, kHalfFloor - 2)};
        const float fromPlayer = std::hypot(at.x, at.z);
        // A refused spot isn't counted, so the loop ends only with 200 boxes placed. The centre is
        // what is tested: (3, 4) is 5 m out and stays, (12, 16) is 20 m out and is drawn again.
        if (fromPlayer < kClearAround || (fromPlayer > kClearFrom && fromPlayer < kClearTo)) continue;
        const Vector3 size{random.range(0.6f, 2.0f), random.range(0.5f, 2.5f), random.range(0.6f, 2.0f)};
        addBox(engine, "Box", {at.x, size.y / 2, at.z}, size, random.range(0.0f, 90.0f));
        ++made;
    }
}

void TypicalLevel::buildCrates() {
    // Loose crates in rows ahead of the player, where the shots land.
    for (int row = 0; row < kCrateRows; ++row)
        for (int column = 0; column < kCrateRows; ++column) {
            // The crates span x = -3 to 3 and z = 5 to 11, with 0.7 m between neighbours. They
            // have a rigid body but no navmesh source, so they can be pushed about and add nothing
            // to the bake.
            GameObject& crate = engine.createObject("Crate");
            crate.transform().setPosition(
                {-3.0f + 1.2f * static_cast<float>(column), 0.25f, 5.0f + 1.2f * static_cast<float>(row)});
            crate.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            crate.addComponent<Rigidbody>().mass = 5.0f;
        }
}

void TypicalLevel::buildHorde() {
    // Each load comes through here again; entries kept from the load before would break the match
    // with the starting points.
    zombies.clear();
    for (const Vector3 feet : starts_)
        zombies.push_back(content::buildZombie(engine, feet, rig.playerObject));
}

// Needs a loaded level. Letting go only releases the trigger: the view and the huge magazine stay
// as they were set.
void TypicalLevel::holdFire(bool firing) {
    if (firing) {
        rig.look->setAngles(0.0f, -25.0f);
        // A bottomless magazine: no reload breaks off a long run of shots.
        if (WeaponBehavior* rifle = rig.weapons[kAk47]) rifle->bulletsLeft = 1 << 30;
        services.script.press("Fire");
    } else {
        services.script.release("Fire");
    }
}

void TypicalLevel::useLevelsOfDetail() {
    // Each load builds a new player, so the focus has to be set again after one.
    services.navigation.setDetailFocus(rig.playerObject);
}

void TypicalLevel::restartChase() {
    for (std::size_t i = 0; i < zombies.size(); ++i) {
        const content::Zombie& zombie = zombies[i];
        zombie.damage->hitPoints = 100.0f;
        // The build walked the same list in the same order, so entry i is where this zombie began.
        zombie.agent->warp(starts_[i]);
    }
    if (WeaponBehavior* rifle = rig.weapons[kAk47]) rifle->ammo = 150;
}

namespace {

// Hexadecimal floats keep every bit, so runs that differ only in the last place still give
// different text; 0.5 prints as 0x1p-1.
void appendVector(std::string& line, const char* label, Vector3 v) {
    char text[160];
    std::snprintf(text, sizeof text, " %s(%a %a %a)", label, static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    line += text;
}

void describeObject(const GameObject& object, std::vector<std::string>& lines) {
    std::string line = object.name();
    appendVector(line, "p", object.transform().position());
    const Quaternion r = object.transform().rotation();
    char text[160];
    std::snprintf(text, sizeof text, " r(%a %a %a %a) %s", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.z), static_cast<double>(r.w), object.activeSelf() ? "on" : "off");
    line += text;
    if (const Rigidbody* body = object.getComponent<Rigidbody>()) appendVector(line, "v", body->velocity());
    if (const auto* damage = object.getComponent<CharacterDamage>())
        line += " hp " + std::to_string(damage->hitPoints);
    lines.push_back(std::move(line));
    for (std::size_t i = 0; i < object.transform().childCount(); ++i)
        describeObject(object.transform().child(i).gameObject(), lines);
}

} // namespace

std::vector<std::string> TypicalLevel::describeState() const {
    std::vector<std::string> lines;
    char text[200];
    // Objects active in the level: the pools' objects put away are no part of what a player sees.
    std::snprintf(text, sizeof text, "frame %" PRId64 " time %a objects %zu", engine.time().frameCount(),
                  engine.time().time(), engine.activeObjectCount());
    lines.emplace_back(text);
    if (rig.player) {
        std::snprintf(text, sizeof text, "player hp %a coins %d", static_cast<double>(rig.player->hitPoints),
                      rig.player->PlayerCoins);
        lines.emplace_back(text);
    }
    if (const WeaponBehavior* rifle = rig.weapons[kAk47]) {
        std::snprintf(text, sizeof text, "rifle %d + %d", rifle->bulletsLeft, rifle->ammo);
        lines.emplace_back(text);
    }
    // Each object with what is under it, in the order of their text: where the engine keeps an
    // object (a pooled effect shown again rather than made) is no part of the game.
    std::vector<std::vector<std::string>> described;
    // Only objects without a parent open a group: a tagged child is reached through its parent and
    // would otherwise appear twice. Roots with other tags, such as the enemy count and the mission
    // rules, are not listed.
    for (const char* tag : {"Untagged", "Flesh", "Player", "MainCamera"})
        for (const GameObject* object : engine.findAllWithTag(tag))
            if (!object->transform().parentObject()) describeObject(*object, described.emplace_back());
    // Whole groups are sorted, compared line by line, so children stay beneath their parent.
    std::sort(described.begin(), described.end());
    for (std::vector<std::string>& object : described)
        lines.insert(lines.end(), std::make_move_iterator(object.begin()),
                     std::make_move_iterator(object.end()));
    return lines;
}

} // namespace bench
