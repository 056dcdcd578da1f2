/*
 * Builds the scenes the window tests draw: a street at dusk with crates, a barrel, a health pickup
 * and lamps, used either as a playable level or as the backdrop of a menu. Small helpers turn a
 * mesh, a place and a size into objects, and the scene functions stack them in world units with
 * the floor's top at y 0. For the level the order counts: the player is built before the zombies,
 * which are given it, and the mission rules come last because they count the zombies.
 */
#include "tests/render/DemoScene.h"

#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "zombies/ZombieController.h"

#include <memory>
#include <string>

using namespace platform;

namespace demo {
namespace {

// The result is shared, so objects given the same pointer share one look: changing the material of
// one crate changes the other crates too.
MaterialPtr material(const std::string& name, Color colour, Surface surface, float scale = 1.0f) {
    auto m = std::make_shared<Material>(name);
    m->setColor("_Color", colour);
    m->surface = surface;
    m->patternScale = scale;
    return m;
}

// `at` is a world position but `size` is a local scale, so under a scaled parent the two multiply.
// `level` marks geometry that stays where it is; things that may move or vanish pass false.
GameObject& shape(Engine& engine, const std::string& name, std::string_view mesh, Vector3 at, Vector3 size,
                  MaterialPtr look, bool level, Transform* parent = nullptr) {
    GameObject& object = engine.createObject(name, parent);
    object.transform().setPosition(at);
    object.transform().setLocalScale(size);
    Renderer& renderer = object.addComponent<MeshRenderer>();
    renderer.meshName = std::string(mesh);
    renderer.materials = {std::move(look)};
    renderer.staticGeometry = level;
    return object;
}

void solid(Engine& engine, const std::string& name, std::string_view mesh, Vector3 at, Vector3 size,
           MaterialPtr look) {
    GameObject& object = shape(engine, name, mesh, at, size, std::move(look), true);
    // Both sizes are in the object's own units, so the transform's scale stretches them with the
    // mesh: the floor's unit box becomes 30 by 1 by 50.
    object.addComponent<BoxCollider>().size = {1, 1, 1};
    object.addComponent<NavMeshSource>().size = {1, 1, 1};
}

void dusk(Engine& engine) {
    Environment& look = engine.createObject("Environment").addComponent<Environment>();
    look.skyTop = {0.16f, 0.2f, 0.38f, 1};
    look.skyHorizon = {0.85f, 0.5f, 0.3f, 1};
    look.ambientSky = {0.34f, 0.36f, 0.5f, 1};
    look.ambientGround = {0.2f, 0.15f, 0.12f, 1};
    GameObject& sun = engine.createObject("Sun");
    // Pitched 25 degrees, a low sun that suits the orange horizon.
    sun.transform().setEulerAngles({25, -40, 0});
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.color = {1.0f, 0.72f, 0.5f, 1};
    light.intensity = 0.9f;
}

void street(Engine& engine) {
    const auto asphalt = material("Street", {0.33f, 0.33f, 0.35f, 1}, Surface::Concrete, 4.0f);
    const auto brick = material("Brick", {0.62f, 0.3f, 0.22f, 1}, Surface::Brick, 1.0f);
    const auto pavement = material("Pavement", {0.55f, 0.55f, 0.52f, 1}, Surface::Tiles, 2.0f);
    // Centred half a unit down and 1 thick, so its top lies at y 0, where the player and zombies
    // are placed. It runs from z -15 to 35.
    solid(engine, "Floor", meshes::Box, {0, -0.5f, 10}, {30, 1, 50}, asphalt);
    // Covers x -13 to -9 and rises to y 0.1. The wall beside it covers x -14 to -13, so the two
    // meet without a gap.
    solid(engine, "Pavement West", meshes::Box, {-11, 0.05f, 10}, {4, 0.1f, 50}, pavement);
    solid(engine, "Pavement East", meshes::Box, {11, 0.05f, 10}, {4, 0.1f, 50}, pavement);
    solid(engine, "Wall West", meshes::Box, {-13.5f, 2.5f, 10}, {1, 5, 50}, brick);
    solid(engine, "Wall East", meshes::Box, {13.5f, 2.5f, 10}, {1, 5, 50}, brick);
    // 28 wide, from x -14 to 14, which closes the street out to the outer faces of both side
    // walls.
    solid(engine, "Wall North", meshes::Box, {0, 2.5f, 35}, {28, 5, 1}, brick);
    solid(engine, "Ramp", meshes::Wedge, {-8, 0.5f, 22}, {3, 1, 4}, asphalt);
}

void props(Engine& engine) {
    const auto wood = material("Crate", {0.62f, 0.44f, 0.25f, 1}, Surface::Planks, 1.0f);
    // The third crate, centred at y 1.5, rests on the first two, whose tops are at y 1. Crates get
    // a collider but, unlike solid() pieces, no navigation source.
    for (const Vector3 at :
         {Vector3{-6, 0.5f, 8}, Vector3{-5, 0.5f, 9.2f}, Vector3{-5.6f, 1.5f, 8.6f}, Vector3{7, 0.5f, 14}}) {
        GameObject& crate = shape(engine, "Crate", meshes::Box, at, {1, 1, 1}, wood, false);
        crate.addComponent<BoxCollider>();
    }
    GameObject& barrel = shape(engine, "ExplosiveBarrel", meshes::Cylinder, {4, 0.55f, 7}, {0.7f, 1.1f, 0.7f},
                               material("Barrel", {0.72f, 0.08f, 0.06f, 1}, Surface::Metal), false);
    // The band is a child of the scaled barrel, so 1.02 times 0.7 makes it about 0.714 wide, a
    // little more than the barrel, and it stands out from the side.
    shape(engine, "Band", meshes::Cylinder, {4, 0.75f, 7}, {1.02f, 0.12f, 1.02f},
          material("Barrel Band", {0.95f, 0.78f, 0.1f, 1}, Surface::Metal), false, &barrel.transform());
    // Replaces the world position given above with one in the barrel's scaled space: 0.18 times
    // 1.1 is about 0.2 above the barrel's centre.
    barrel.transform().find("Band")->setLocalPosition({0, 0.18f, 0});

    // The root carries the tag, the trigger and the pickup behaviour and has no mesh or scale of
    // its own, so the sizes of the two boxes below it are real ones.
    GameObject& pickup = engine.createObject("Pickup_Health");
    pickup.setTag(std::string(scene::kUsableTag));
    pickup.transform().setPosition({-2, 0.35f, 5});
    pickup.addComponent<SphereCollider>().isTrigger = true;
    pickup.addComponent<HealthPickup>();
    shape(engine, "Kit", meshes::Box, {-2, 0.35f, 5}, {0.5f, 0.35f, 0.35f},
          material("Medkit", {0.92f, 0.92f, 0.9f, 1}, Surface::Plain), false, &pickup.transform());
    // 0.37 deep against the kit's 0.35, so the cross shows by 0.01 on the front and back.
    shape(engine, "Cross", meshes::Box, {-2, 0.35f, 5}, {0.3f, 0.1f, 0.37f},
          material("Medkit Cross", {0.85f, 0.1f, 0.1f, 1}, Surface::Glow), false, &pickup.transform());
    pickup.transform().find("Kit")->setLocalPosition({});
    pickup.transform().find("Cross")->setLocalPosition({0, 0.0f, 0});

    const auto metal = material("Lamp Post", {0.2f, 0.22f, 0.24f, 1}, Surface::Metal);
    // x 10.5 puts a post on each pavement. The post is 5 high and centred at 2.5, so its top is at
    // 5 and the glowing sphere at 5.1 sits on it, with the light attached to the sphere.
    for (const float x : {-10.5f, 10.5f}) {
        shape(engine, "Lamp Post", meshes::Cylinder, {x, 2.5f, 16}, {0.15f, 5, 0.15f}, metal, true);
        GameObject& lamp = shape(engine, "Lamp", meshes::Sphere, {x, 5.1f, 16}, {0.5f, 0.5f, 0.5f},
                                 material("Lamp Glow", {1.0f, 0.85f, 0.55f, 1}, Surface::Glow), false);
        Light& light = lamp.addComponent<Light>();
        light.color = {1.0f, 0.8f, 0.5f, 1};
        light.intensity = 3.0f;
        light.range = 12.0f;
    }
}

void rules(Engine& engine, DemoLevel& level) {
    // Needs the finished zombie list and a built player: called earlier, it would count too few
    // enemies or follow a null player.
    level.rig.player->TotalEnemies = static_cast<int>(level.zombies.size());
    GameObject& count = engine.createObject("Enemy Count");
    count.setTag("TotalEnemies");
    Text& enemies = count.addComponent<Text>();
    // Where the game's levels keep it: between the corner buttons and the coins.
    enemies.rect = UiRect::anchored({1, 0}, {-24, 88}, {160, 40}, {1, 0});
    enemies.alignment = TextAlignment::MiddleRight;
    enemies.fontSize = 28;
    enemies.color = {0.9f, 0.35f, 0.3f, 1};
    GameObject& manager = engine.createObject("Mission Rules");
    manager.setTag("ScriptManager");
    manager.addComponent<TimeScript>().totalTime = 600.0f;
    ExtraWork& extra = manager.addComponent<ExtraWork>();
    extra.LevelNo = 0;
    extra.FPSPlayerInstance = level.rig.player;
}

} // namespace

DemoLevel buildDemoLevel(Engine& engine, int zombieCount) {
    // Held until the function returns, so it spans the building of the whole scene.
    Engine::BuildScope scope(engine);
    DemoLevel level;
    dusk(engine);
    street(engine);
    props(engine);
    level.rig = content::buildPlayer(engine, {0, 0, 0});
    for (int i = 0; i < zombieCount; ++i) {
        // Rows of five, 3 apart in x and 4 apart in z. Zombie 3 stands at x 3, z 12, and zombie 7
        // at x 0, z 16. A count of 0 gives a level without enemies.
        const float x = -6.0f + static_cast<float>(i % 5) * 3.0f;
        const float z = 12.0f + static_cast<float>(i / 5) * 4.0f;
        level.zombies.push_back(content::buildZombie(engine, {x, 0, z}, level.rig.playerObject));
    }
    rules(engine, level);
    return level;
}

// Uses the same street but no player, zombies or rules, so it has to supply the main camera
// itself.
void buildDemoMenu(Engine& engine) {
    Engine::BuildScope scope(engine);
    dusk(engine);
    street(engine);
    props(engine);
    GameObject& camera = engine.createObject("Menu Camera");
    camera.setTag(std::string(scene::kMainCameraTag));
    camera.transform().setPosition({0, 2.5f, -2});
    camera.transform().setEulerAngles({8, 10, 0});

    GameObject& panel = engine.createObject("Main Panel");
    Image& shade = panel.addComponent<Image>();
    // The shade reaches from 220 above the middle of the screen to 300 below it, which takes in
    // the title at -150 and the last button at 200.
    shade.rect = UiRect::anchored({0.5f, 0.5f}, {0, 40}, {460, 520});
    shade.color = {0.05f, 0.06f, 0.08f, 0.75f};
    GameObject& title = engine.createObject("Title", &panel.transform());
    Text& text = title.addComponent<Text>();
    text.text = "ZOMBIE SIEGE";
    text.fontSize = 56;
    text.alignment = TextAlignment::MiddleCenter;
    text.color = {0.95f, 0.8f, 0.3f, 1};
    text.rect = UiRect::anchored({0.5f, 0.5f}, {0, -150}, {440, 80});
    const char* labels[] = {"Play", "Store", "Settings", "Quit"};
    for (int i = 0; i < 4; ++i) {
        GameObject& button = engine.createObject(std::string(labels[i]) + " Button", &panel.transform());
        // Buttons are 60 high and 80 apart, at y -40, 40, 120 and 200, which leaves gaps of 20.
        button.addComponent<Button>().rect =
            UiRect::anchored({0.5f, 0.5f}, {0, -40.0f + i * 80.0f}, {300, 60});
        GameObject& label = engine.createObject("Label", &button.transform());
        Text& caption = label.addComponent<Text>();
        caption.text = labels[i];
        caption.fontSize = 30;
        caption.alignment = TextAlignment::MiddleCenter;
        // The caption takes the button's own rectangle, so its centred text lands in the middle of
        // the button.
        caption.rect = button.getComponent<Button>()->rect;
    }
}

} // namespace demo
