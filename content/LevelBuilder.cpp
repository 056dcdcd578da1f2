// A level scene from its map, built in the order a player meets it: the world and its look, the
// ground and walls, the props, the player, the zombies, then the rules that judge the fight.

#include "content/LevelBuilder.h"

#include "content/LevelGeometry.h"
#include "content/PlayerLayout.h"
#include "content/WeaponPrefabs.h"
#include "content/ZombieKinds.h"
#include "content/ZombiePrefab.h"
#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/AmmoPickup.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/SceneContract.h"
#include "platform/kit/WeaponPickup.h"
#include "platform/navigation/NavigationFocus.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/HandlerBinding.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "scene/EdgeClimbTriggerActivate.h"
#include "scene/Lightflicker.h"
#include "scene/toggleFloorLights.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieMovement.h"
#include "zombies/ZombiesInstatiation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

using namespace platform;

namespace content {
namespace {

// The rule table's "no extra rule": any number outside 0 and 5 to 10 plays none.
constexpr int kNoExtraRule = 1;
// These numbers go into ExtraWork's LevelNo through missionLevelNo. They select a rule and need
// not equal the number of the level being played.
constexpr int kCountdownRule = 0;
constexpr int kReleaseRule = 6;
constexpr int kGuardWithCountdownRule = 7;
constexpr int kGuardWithCountdownAlertAllRule = 8;
constexpr int kGuardRule = 10;
// The rule's own radii, by which the marker on the floor shows the player what to keep clear.
constexpr float kGuardRadiusWithCountdown = 9.0f;
// Both radii only size the ring drawn by markGuardedSpot. If the rule's own distances change,
// these must follow, or the ring shows the wrong zone.
constexpr float kGuardRadius = 4.0f;
// A zombie that has lost the player goes home once he is farther than this; a chasing zombie
// never gives up.
constexpr float kChaserNeverGivesUp = 1000.0f;
// Height above the cell's floor. The glow's offset is worked out from it, so the glow stays on the
// floor if this changes.
constexpr float kPickupHeight = 0.5f;
// Just above the floor, clear of its depth.
constexpr float kPickupGlowHeight = 0.02f;
// A share of the lamp's own intensity, not an intensity itself.
constexpr float kFlickerLowest = 0.2f;

// Agrees with cellFeet, where rows nearer the top of the map have greater z and columns further
// right greater x: yaw 0 looks up the map and 90 looks to its right.
float yawOf(Heading heading) {
    switch (heading) {
    case Heading::North:
        return 0.0f;
    case Heading::East:
        return 90.0f;
    case Heading::South:
        return 180.0f;
    case Heading::West:
        return 270.0f;
    }
    return 0.0f;
}

// Sets "_Color". The glows that are added over the floor are made by hand further down, because
// they need "_TintColor" instead.
MaterialPtr material(const std::string& name, Color colour, Surface surface = Surface::Plain,
                     float scale = 1.0f) {
    auto made = std::make_shared<Material>(name);
    made->surface = surface;
    made->patternScale = scale;
    made->setColor("_Color", colour);
    return made;
}

// The mesh goes on the object itself, so the object's scale sizes it and also passes to the
// children hung from it.
MeshRenderer& draw(GameObject& object, std::string_view mesh, MaterialPtr paint) {
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.meshName = std::string(mesh);
    renderer.materials = {std::move(paint)};
    return renderer;
}

// Centres its words; a caller that wants another alignment sets it on the returned text. Without a
// parent the text stands at the top of the scene.
Text& text(Engine& engine, const std::string& name, UiRect rect, int size, GameObject* parent = nullptr) {
    GameObject& object = engine.createObject(name, parent ? &parent->transform() : nullptr);
    Text& made = object.addComponent<Text>();
    made.rect = rect;
    made.fontSize = size;
    made.alignment = TextAlignment::MiddleCenter;
    return made;
}

// Builds one level from one map. The steps hand results to each other through the members: the
// waypoints, lamp groups and zombie lists gathered early are read by later steps.
class LevelSceneBuilder {
public:
    LevelSceneBuilder(Engine& engine, const LevelMap& map) : engine_(engine), map_(map) {}

    // The order matters. Patrols look up the waypoints that buildProps makes, zombies need the
    // player object, the rules take the released zombies, and the reserve takes both its zombies
    // and the enemy count text.
    BuiltLevel build() {
        buildWorld();
        buildLevelGeometry(engine_, map_);
        buildProps();
        buildPlayer();
        buildZombies();
        buildMissionRules();
        buildEnemyCount();
        buildReserve();
        // The result is moved out, so a builder serves for one build only.
        return std::move(level_);
    }

private:
    // ---- World ------------------------------------------------------------------------------

    void buildWorld() {
        const LevelLook& look = map_.look;
        Environment& environment = engine_.createObject("Environment").addComponent<Environment>();
        environment.skyTop = look.skyTop;
        environment.skyHorizon = look.skyHorizon;
        environment.ambientSky = look.ambientSky;
        environment.ambientGround = look.ambientGround;
        environment.fogStart = look.fogStart;
        environment.fogEnd = look.fogEnd;

        // Only the name depends on the moon; direction, colour and strength come from the look in
        // both cases. A light at azimuth 90 gets yaw 270, so it stands in the east and shines
        // west.
        GameObject& sky = engine_.createObject(look.moon ? "Moon" : "Sun");
        // It shines down from its elevation, out of its azimuth.
        sky.transform().setRotation(Quaternion::euler(look.lightElevation, look.lightAzimuth + 180.0f, 0.0f));
        Light& light = sky.addComponent<Light>();
        light.type = LightType::Directional;
        light.color = look.lightColor;
        light.intensity = look.lightIntensity;
    }

    // ---- Props, pickups, lamps, triggers ----------------------------------------------------

    void buildProps() {
        // Must run before the first lamp is built. lampGroup decides whether a group starts dark
        // when it creates it, and a lamp may come earlier in the grid than the switch that names
        // its group.
        collectSwitchedGroups();
        forEachCell([&](Cell cell, const Symbol& symbol) {
            std::visit(
                [&](const auto& meaning) {
                    using Meaning = std::decay_t<decltype(meaning)>;
                    // A meaning without a branch here does nothing in this pass. Switches and
                    // climb triggers follow in the pass below, zombies in buildZombies.
                    if constexpr (std::is_same_v<Meaning, Crate>)
                        buildCrate(engine_, map_, cell);
                    else if constexpr (std::is_same_v<Meaning, Barrel>)
                        buildBarrel(engine_, map_, cell);
                    else if constexpr (std::is_same_v<Meaning, Pickup>)
                        buildPickup(cell, meaning);
                    else if constexpr (std::is_same_v<Meaning, Lamp>)
                        buildLamp(cell, meaning);
                    else if constexpr (std::is_same_v<Meaning, Waypoint>)
                        buildWaypoint(cell);
                },
                symbol.meaning);
        });
        // The switches go in once every lamp they switch stands in its group.
        forEachCell([&](Cell cell, const Symbol& symbol) {
            if (const auto* lights = std::get_if<FloorLights>(&symbol.meaning))
                buildFloorLightSwitch(cell, *lights);
            if (const auto* climb = std::get_if<ClimbTrigger>(&symbol.meaning)) buildClimb(cell, *climb);
        });
    }

    void buildFloorLightSwitch(Cell cell, const FloorLights& lights) {
        GameObject& trigger = buildCellTrigger(engine_, map_, cell, "Floor Light Switch");
        toggleFloorLights& toggle = trigger.addComponent<toggleFloorLights>();
        // lampGroup makes the group if no lamp has asked for it yet, so the switch has a valid
        // object even for a name that no lamp uses.
        toggle.floorToActivate = &lampGroup(lights.on);
        // Without a name to switch off, the component keeps its default. Passing the empty name on
        // would create a group called "Floor Lights ".
        if (!lights.off.empty()) toggle.floorToDeactivate = &lampGroup(lights.off);
    }

    // Two objects work together: the trigger that fills this cell, and the climb edge made for the
    // same cell, which the trigger activates.
    void buildClimb(Cell cell, const ClimbTrigger& climb) {
        GameObject& trigger = buildCellTrigger(engine_, map_, cell, "Climb Trigger");
        trigger.addComponent<EdgeClimbTriggerActivate>().triggerToActivate =
            &buildClimbEdge(engine_, map_, cell, climb);
    }

    // Goes row by row from the top of the map and left to right within a row. This sets the order
    // in which objects are created and zombies enter their lists.
    template <class Visit>
    void forEachCell(Visit visit) const {
        for (int row = 0; row < map_.rows(); ++row)
            for (int column = 0; column < map_.columns(); ++column)
                visit(Cell{row, column}, map_.symbolAt({row, column}));
    }

    // Groups that a trigger switches on wait dark until the player walks in.
    void collectSwitchedGroups() {
        // Only names to switch on are gathered. A group that is merely switched off somewhere
        // starts lit, while one that is switched on by one trigger and off by another starts dark.
        forEachCell([&](Cell, const Symbol& symbol) {
            if (const auto* lights = std::get_if<FloorLights>(&symbol.meaning))
                switchedOn_.insert(lights->on);
        });
    }

    // Returns one object per name, made on first use, so lamps and switches that use the same name
    // meet in the same group.
    GameObject& lampGroup(const std::string& name) {
        auto found = lampGroups_.find(name);
        if (found != lampGroups_.end()) return *found->second;
        GameObject& group = engine_.createObject("Floor Lights " + name);
        // Settled once, at creation; later calls return the stored group unchanged. Lamps hung in
        // a dark group afterwards stay dark with it.
        if (switchedOn_.count(name)) group.setActive(false);
        lampGroups_[name] = &group;
        return group;
    }

    // A lamp with no group name has no parent, so no floor-light switch reaches it.
    void buildLamp(Cell cell, const Lamp& lamp) {
        GameObject* parent = lamp.group.empty() ? nullptr : &lampGroup(lamp.group);
        GameObject& object = engine_.createObject("Lamp", parent ? &parent->transform() : nullptr);
        // Hangs 0.4 below the top of the walls: with walls 3 high the lamp is 2.6 above its cell's
        // floor.
        object.transform().setPosition(cellFeet(map_, cell) + Vector3{0.0f, map_.wallHeight - 0.4f, 0.0f});
        Light& light = object.addComponent<Light>();
        light.type = LightType::Point;
        light.color = lamp.color;
        light.intensity = lamp.intensity;
        light.range = lamp.range;
        if (lamp.flicker) {
            // A failing tube: from a glimmer up to the lamp's own brightness.
            Lightflicker& flicker = object.addComponent<Lightflicker>();
            // A lamp of intensity 2 flickers between 0.4 and 2.
            flicker.minFlickerIntensity = kFlickerLowest * lamp.intensity;
            flicker.maxFlickerIntensity = lamp.intensity;
        }

        // A child of the lamp, so the visible bulb disappears together with the light when the
        // group is switched off.
        GameObject& bulb = engine_.createObject("Bulb", &object.transform());
        bulb.transform().setLocalScale({0.3f, 0.12f, 0.3f});
        draw(bulb, meshes::Sphere, material("Lamp Glow", lamp.color, Surface::Glow));
    }

    void buildPickup(Cell cell, const Pickup& pickup) {
        // Indexed by the kind's number, so the names must stand in the order of PickupKind.
        const char* names[] = {"Health Pickup", "Ammo Pickup", "Weapon Pickup"};
        GameObject& object = engine_.createObject(names[static_cast<int>(pickup.kind)]);
        object.setTag(std::string(scene::kUsableTag));
        object.transform().setPosition(cellFeet(map_, cell) + Vector3{0.0f, kPickupHeight, 0.0f});
        SphereCollider& reach = object.addComponent<SphereCollider>();
        reach.isTrigger = true;
        reach.radius = 0.4f;
        // Each case must give the object a scale without zeros, because the glow below divides by
        // it.
        switch (pickup.kind) {
        case PickupKind::Health: {
            object.addComponent<HealthPickup>().healthToAdd = static_cast<float>(pickup.amount);
            object.transform().setLocalScale({0.45f, 0.3f, 0.3f});
            draw(object, meshes::Box, material("Health Kit", {0.92f, 0.92f, 0.9f, 1.0f}));
            GameObject& cross = engine_.createObject("Red Cross", &object.transform());
            // The scale is relative to the kit: 1.05 of its depth of 0.3 is 0.315, so the cross
            // stands out slightly at front and back instead of sharing the kit's surface.
            cross.transform().setLocalScale({0.5f, 0.5f, 1.05f});
            draw(cross, meshes::Box, material("Health Cross", {0.85f, 0.1f, 0.1f, 1.0f}, Surface::Glow));
            break;
        }
        case PickupKind::Ammo: {
            AmmoPickup& ammo = object.addComponent<AmmoPickup>();
            ammo.weaponNumber = save::slotIndex(pickup.weapon);
            ammo.ammoToAdd = pickup.amount;
            object.transform().setLocalScale({0.4f, 0.25f, 0.3f});
            draw(object, meshes::Box, material("Ammo Box", {0.3f, 0.36f, 0.22f, 1.0f}, Surface::Metal));
            break;
        }
        case PickupKind::Weapon: {
            WeaponPickup& weapon = object.addComponent<WeaponPickup>();
            weapon.weaponNumber = save::slotIndex(pickup.weapon);
            weapon.ammoToAdd = pickup.amount;
            object.transform().setLocalScale({0.9f, 0.15f, 0.25f});
            draw(object, meshes::Box, material("Weapon Pickup", {0.2f, 0.2f, 0.22f, 1.0f}, Surface::Metal));
            break;
        }
        }
        // A soft glow under each, so it reads as something to take. It hangs from the pickup, so it
        // goes when the pickup is taken, and is added over the floor, so the floor shows through.
        const Vector3 size = object.transform().localScale();
        GameObject& glow = engine_.createObject("Pickup Glow", &object.transform());
        // A child's offset is multiplied by its parent's scale, hence the division. For the ammo
        // box, (0.02 - 0.5) / 0.25 is -1.92, which the scale turns into -0.48: from height 0.5
        // down to 0.02.
        glow.transform().setLocalPosition({0.0f, (kPickupGlowHeight - kPickupHeight) / size.y, 0.0f});
        // Divided for the same reason, so the disc is round and 0.9 wide under every kind of
        // pickup. The ammo box gives 0.9 / 0.4 = 2.25 along x and 0.9 / 0.3 = 3 along z.
        glow.transform().setLocalScale({0.9f / size.x, 0.02f / size.y, 0.9f / size.z});
        auto light = std::make_shared<Material>("Pickup Glow");
        light->setColor("_TintColor", {0.5f, 0.42f, 0.16f, 1.0f});
        draw(glow, meshes::Cylinder, light);
    }

    void buildWaypoint(Cell cell) {
        // The character is taken from the grid itself, because the patrol routes name their stops
        // by it.
        const char glyph =
            map_.grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)];
        GameObject& waypoint = engine_.createObject("Waypoint " + std::string(1, glyph));
        waypoint.transform().setPosition(cellFeet(map_, cell));
        // If a character stands in several cells, the last one in row order is the stop that
        // routes find.
        waypoints_[glyph] = &waypoint;
    }

    // ---- Player -----------------------------------------------------------------------------

    void buildPlayer() {
        // The namespace is needed: inside the class the plain name means this member function,
        // which takes no arguments.
        level_.rig = content::buildPlayer(engine_, cellFeet(map_, map_.playerStart));
        PlayerRig& rig = level_.rig;
        // Floor-light triggers know the player by this tag.
        rig.playerObject->setTag("Player");
        // Zombies far from him steer more cheaply, where he cannot see the difference.
        rig.playerObject->addComponent<NavigationFocus>();
        // The use and crosshair rays look past his own body, as his shots do: looking down at a
        // kit at his feet, the ray would otherwise stop on his capsule.
        rig.player->rayMask = kWeaponShotLayers;
        // The look starts from where the scene turns the player.
        rig.playerObject->transform().setRotation(Quaternion::euler(0.0f, yawOf(map_.facing), 0.0f));
        // The same count that buildEnemyCount shows, so the display and the player's total start
        // out equal.
        rig.player->TotalEnemies = map_.countedZombies();
        // A level that gives out less ammunition fills every reserve only so far.
        for (WeaponBehavior* weapon : rig.weapons) {
            // A slot may hold no weapon. A share of 1 or more changes nothing, so the map can
            // lower a reserve but not raise it.
            if (!weapon || map_.ammoShare >= 1.0f) continue;
            // Rounds to the nearest whole number but keeps at least 1: a maximum of 30 at a share
            // of 0.25 is 7.5 and becomes 8, and 3 at 0.1 is 0.3 and becomes 1.
            weapon->maxAmmo = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(weapon->maxAmmo) * map_.ammoShare)));
            // The ammunition already held must fit the lowered maximum: 12 held with a new maximum
            // of 8 becomes 8.
            weapon->ammo = std::min(weapon->ammo, weapon->maxAmmo);
        }
    }

    // ---- Zombies ----------------------------------------------------------------------------

    void buildZombies() {
        // Every zombie enters the level's list, asleep or not; those of the reserve and the
        // released group are also noted for the components that receive them later.
        forEachCell([&](Cell cell, const Symbol& symbol) {
            const auto* setup = std::get_if<ZombieSetup>(&symbol.meaning);
            if (!setup) return;
            GameObject& zombie = buildZombie(cell, *setup);
            level_.zombies.push_back(&zombie);
            if (setup->group == ZombieGroup::Reserve) reserveZombies_.push_back(&zombie);
            if (setup->group == ZombieGroup::Released) releasedZombies_.push_back(&zombie);
            // Put to sleep only after it has been fully set up. Any group other than Start begins
            // this way.
            if (setup->group != ZombieGroup::Start) zombie.setActive(false);
        });
    }

    // The setup is used in part, depending on the kind: an eater takes hit points and whether it
    // rushes, a walker hit points and damage. Speeds, distance, mode and route count only for a
    // chaser.
    GameObject& buildZombie(Cell cell, const ZombieSetup& setup) {
        GameObject& player = *level_.rig.playerObject;
        const Vector3 feet = cellFeet(map_, cell);
        switch (setup.kind) {
        case ZombieKind::Eater: {
            Eater eater = buildEater(engine_, feet, player, setup.rushes);
            eater.damage->hitPoints = setup.hitPoints;
            return *eater.object;
        }
        case ZombieKind::Walker: {
            Walker walker = buildWalker(engine_, feet, player);
            walker.damage->hitPoints = setup.hitPoints;
            walker.controller->DamageToPlayer = setup.damage;
            return *walker.object;
        }
        // Leaves the switch; the chaser is built by the code below it.
        case ZombieKind::Chaser:
            break;
        }
        Zombie chaser = content::buildZombie(engine_, feet, &player);
        dressZombie(engine_, *chaser.object, {});
        chaser.damage->hitPoints = setup.hitPoints;
        ZombieController& brain = *chaser.controller;
        brain.ZombieRunSpeed = setup.runSpeed;
        brain.ZombieWalkSpeed = setup.walkSpeed;
        brain.DamageToPlayer = setup.damage;
        brain.NearAnim = setup.runs ? 5 : 2;
        brain.NearDist = setup.nearDist;
        // Each mode changes one setting and leaves the others at their defaults. Chasing has no
        // flag of its own: it works by raising FarDist to 1000.
        switch (setup.mode) {
        case ZombieMode::Idle:
            brain.Idle = true;
            break;
        case ZombieMode::Eating:
            brain.ZombieEatingMode = true;
            break;
        case ZombieMode::Patrol:
            brain.petrolling = true;
            break;
        case ZombieMode::Chasing:
            brain.FarDist = kChaserNeverGivesUp;
            break;
        }
        if (setup.mode == ZombieMode::Patrol) {
            // Both lookups throw if the name is missing, so the route must exist and each of its
            // stops must already have been placed by buildProps. A route of A, B, C gives three
            // waypoints in that order.
            for (char stop : map_.routes.at(setup.route))
                brain.Waypoints.emplace_back(waypoints_.at(stop));
            // The first stop is the first target, so a route must not be empty.
            brain.Target = brain.Waypoints.front();
        } else {
            // Once woken, a zombie that loses the player wanders back to where it stood.
            GameObject& home = engine_.createObject("Zombie Home");
            // A separate object rather than a child of the zombie; as a child it would move along
            // with it and mark no fixed place.
            home.transform().setPosition(feet);
            brain.Waypoints.emplace_back(&home);
        }
        return *chaser.object;
    }

    // ---- Rules ------------------------------------------------------------------------------

    void buildMissionRules() {
        GameObject& rules = engine_.createObject("Mission Rules");
        level_.missionRules = &rules;
        rules.setTag("ScriptManager");
        const Cell spot = map_.protectSpot.value_or(map_.playerStart);
        // The guarded ring hangs from this object, so the object has to stand on the protected
        // spot. A map without such a spot leaves it at the origin.
        rules.transform().setPosition(map_.protectSpot ? cellFeet(map_, spot) : Vector3{});

        // Both components are added on every level. Where the map asks for nothing special,
        // LevelNo is 1, which plays no extra rule, and the countdown gets neither a time nor a
        // text.
        level_.countdown = &rules.addComponent<TimeScript>();
        level_.rules = &rules.addComponent<ExtraWork>();
        ExtraWork& extra = *level_.rules;
        extra.LevelNo = missionLevelNo(map_);
        extra.FPSPlayerInstance = level_.rig.player;
        // Filled by buildZombies, so that step must come first. The list stays empty when the map
        // has no released zombies.
        for (GameObject* zombie : releasedZombies_)
            extra.ZombiesArray.emplace_back(zombie);

        // Depends on the map's countdown, not on its rule, so a protect level can show a clock
        // too.
        if (map_.countdown) {
            level_.countdown->totalTime = *map_.countdown;
            level_.countdownText = &text(
                engine_, "Countdown", UiRect::anchored({0.5f, 0.0f}, {0, 12}, {200, 48}, {0.5f, 0.0f}), 40);
            // Written here so that the full time is on screen before the clock first changes it.
            level_.countdownText->text = TimeScript::FormatLevelTime(*map_.countdown);
            level_.countdown->timer = level_.countdownText;
        }
        if (map_.rule == LevelRule::Protect) {
            buildMissionPanel(extra);
            markGuardedSpot(rules);
        }
    }

    void buildMissionPanel(ExtraWork& extra) {
        GameObject& panel = buildPanel(engine_, "Mission Panel");
        level_.missionPanel = &panel;
        extra.MissionPanel = &panel;
        // On a card of its own, as the level's other panels: the words never run over the HUD's
        // buttons or a bright sky.
        dressPanel(engine_, &panel, "MISSION", Color{1.0f, 0.82f, 0.25f, 1.0f}, 460.0f, 920.0f);
        Text& briefing = text(engine_, "Briefing", UiRect::centered({0, -20}, {700, 200}), 30, &panel);
        briefing.text = map_.briefing;
        // The handler is given by name as text, so the compiler does not notice if MissionPlayFunc
        // is renamed.
        GameObject& play = buildButton(engine_, "Mission Play", extra, "MissionPlayFunc", {}, &panel);
        play.getComponent<Button>()->rect = UiRect::centered({0, 150}, {280, 90});
        // Has the button's own rectangle, which centres the word on it, and is its child, so the
        // two appear and vanish together.
        text(engine_, "Mission Play Label", UiRect::centered({0, 150}, {280, 90}), 36, &play).text = "PLAY";
    }

    // A faint ring on the floor as wide as the zone the zombies must not enter.
    void markGuardedSpot(GameObject& rules) {
        // Splits on the countdown just as missionLevelNo does for protect levels, so the ring
        // belongs to the rule that is played.
        const float radius = map_.countdown ? kGuardRadiusWithCountdown : kGuardRadius;
        GameObject& ring = engine_.createObject("Guarded Spot", &rules.transform());
        ring.transform().setLocalPosition({0.0f, 0.03f, 0.0f});
        // The scale is a width, so the radius is doubled: 9 gives a ring 18 across, 4 gives one 8
        // across.
        ring.transform().setLocalScale({2.0f * radius, 0.02f, 2.0f * radius});
        // Added over the floor, so the floor's tiles or grass show through a faint gold.
        auto glow = std::make_shared<Material>("Guarded Spot");
        glow->setColor("_TintColor", {0.6f, 0.45f, 0.1f, 1.0f});
        draw(ring, meshes::Cylinder, glow);
    }

    void buildEnemyCount() {
        // Clear of the corner buttons above it, right-aligned over the coins, with a word that says
        // what the number counts.
        Text& count = text(engine_, "Enemy Count",
                           UiRect::anchored({1.0f, 0.0f}, {-24, 88}, {160, 40}, {1.0f, 0.0f}), 34);
        // Overrides the centring from text(), so the right edge stays put when the number loses a
        // digit.
        count.alignment = TextAlignment::MiddleRight;
        count.gameObject().setTag("TotalEnemies");
        // Ends 96 from the right edge where the number ends 24 from it, which leaves 72 for the
        // digits. As a child of the number it is hidden along with it.
        Text& caption =
            text(engine_, "Enemy Count Caption",
                 UiRect::anchored({1.0f, 0.0f}, {-96, 88}, {160, 40}, {1.0f, 0.0f}), 20, &count.gameObject());
        caption.alignment = TextAlignment::MiddleRight;
        caption.text = "ZOMBIES";
        // Shown from the first frame, also where every zombie starts asleep.
        count.text = std::to_string(map_.countedZombies());
        level_.enemyCount = &count;
    }

    // Without reserve zombies no object is made and the level's reserve pointer is not set here.
    void buildReserve() {
        if (reserveZombies_.empty()) return;
        GameObject& object = engine_.createObject("Zombie Reserve");
        ZombiesInstatiation& reserve = object.addComponent<ZombiesInstatiation>();
        for (GameObject* zombie : reserveZombies_)
            reserve.ZombiesArray.emplace_back(zombie);
        // Set by buildEnemyCount, which therefore has to run before this step.
        reserve.TatalEnemiesText = level_.enemyCount;
        reserve.zombieActivationNo = map_.reserveWakesAt;
        level_.reserve = &reserve;
    }

    Engine& engine_;
    // A reference, not a copy: the map must outlive the builder.
    const LevelMap& map_;
    BuiltLevel level_;
    // Filled by buildProps and read when patrols are set up. Like the other maps and lists here it
    // holds plain pointers to objects made through the engine.
    std::map<char, GameObject*> waypoints_;
    std::map<std::string, GameObject*> lampGroups_;
    // Names of the groups that start dark; complete before the first group is created.
    std::set<std::string> switchedOn_;
    // These two lists repeat some of the zombies in level_.zombies, sorted by who is to receive
    // them.
    std::vector<GameObject*> reserveZombies_;
    std::vector<GameObject*> releasedZombies_;
};

} // namespace

// The map's name matters as well as its rule, so renaming a map can change the number. A protect
// map with a countdown gives 8 if it is named "Level 8" and 7 otherwise; without a countdown it
// gives 10 whatever its name.
int missionLevelNo(const LevelMap& map) {
    switch (map.rule) {
    case LevelRule::Kill:
        return kNoExtraRule;
    case LevelRule::Countdown:
        // Levels 5 and 9 have the countdown under their own numbers.
        if (map.name == "Level 5") return 5;
        if (map.name == "Level 9") return 9;
        return kCountdownRule;
    case LevelRule::Release:
        return kReleaseRule;
    case LevelRule::Protect:
        if (!map.countdown) return kGuardRule;
        return map.name == "Level 8" ? kGuardWithCountdownAlertAllRule : kGuardWithCountdownRule;
    }
    return kNoExtraRule;
}

// Gives the middle of the cell at floor height. Rows count from the top while z grows upwards, so
// rows are flipped: with 10 rows and a cell size of 2, row 0 lies at z 19, row 9 at z 1, and
// column 0 at x 1. The symbol's height is used as it is, not multiplied by the cell size.
Vector3 cellFeet(const LevelMap& map, Cell cell) {
    const float x = (static_cast<float>(cell.column) + 0.5f) * map.cellSize;
    const float z = (static_cast<float>(map.rows() - cell.row) - 0.5f) * map.cellSize;
    return {x, static_cast<float>(map.symbolAt(cell).height), z};
}

BuiltLevel buildLevel(Engine& engine, const LevelMap& map) {
    // Has to be a named variable: it then lasts until the whole level is built, whereas an unnamed
    // one would end on this line.
    Engine::BuildScope scope(engine);
    return LevelSceneBuilder(engine, map).build();
}

} // namespace content
