// The weapons' silhouettes, part by part.

#include "content/WeaponModels.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"

#include <memory>
#include <string>
#include <string_view>

using namespace platform;

namespace content {
namespace {

// Assembles weapon shapes from scaled boxes, cylinders and spheres, and reports where the muzzle
// and shell port lie. A switch on the slot picks one function per weapon; these go through small
// helpers down to a single one that creates the child object, its renderer and its material from a
// finish: colour, surface and pattern scale. Positions are typed in by hand, so nothing ties the
// returned points to the parts: lengthening a barrel means moving its muzzle too. The muzzle's z
// is the barrel's centre plus half its length, or slightly more.
struct Finish {
    Color colour;
    Surface surface;
    float scale;
};

const Finish kGunmetal{{0.2f, 0.2f, 0.22f, 1}, Surface::Metal, 0.3f};
const Finish kBlued{{0.12f, 0.12f, 0.14f, 1}, Surface::Metal, 0.3f};
const Finish kSteel{{0.58f, 0.58f, 0.6f, 1}, Surface::Metal, 0.3f};
const Finish kPolymer{{0.09f, 0.09f, 0.1f, 1}, Surface::Plain, 0.2f};
const Finish kWalnut{{0.45f, 0.26f, 0.12f, 1}, Surface::Planks, 0.4f};
const Finish kOlive{{0.3f, 0.33f, 0.2f, 1}, Surface::Plain, 0.2f};
const Finish kLens{{0.25f, 0.45f, 0.6f, 1}, Surface::Glow, 1.0f};

// One shaped part: its size, its centre, and its turn (degrees) in model space.
void part(Engine& engine, GameObject& model, const std::string& name, std::string_view mesh, Vector3 size,
          Vector3 at, const Finish& finish, Vector3 turn = {}) {
    GameObject& object = engine.createObject(name, &model.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalEulerAngles(turn);
    // The size is applied as scale, so the figures are true metres only for meshes one unit
    // across. It runs along the part's own axes, before the turn.
    object.transform().setLocalScale(size);
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.meshName = std::string(mesh);
    auto material = std::make_shared<Material>(name);
    // The weapon tints "_Color" darker in shadow and back to white in light; its finish stays.
    material->setColor("_BaseColor", finish.colour);
    material->setColor("_Color", Color::white());
    material->surface = finish.surface;
    material->patternScale = finish.scale;
    renderer.materials = {material};
}

void box(Engine& e, GameObject& m, const std::string& name, Vector3 size, Vector3 at, const Finish& f,
         Vector3 turn = {}) {
    part(e, m, name, meshes::Box, size, at, f, turn);
}

// A tube along z: `length` long, `diameter` across, its middle at `at`.
void tube(Engine& e, GameObject& m, const std::string& name, float diameter, float length, Vector3 at,
          const Finish& f) {
    // The cylinder mesh stands along y, so the length goes into the y scale and a quarter turn
    // about x lays it along z.
    part(e, m, name, meshes::Cylinder, {diameter, length, diameter}, at, f, {90, 0, 0});
}

// Shared by the pistol, the MP5, the AK47 and the M4, which differ only in place and finish.
void pistolGrip(Engine& e, GameObject& m, Vector3 at, const Finish& f) {
    box(e, m, "Grip", {0.03f, 0.095f, 0.042f}, at, f, {-16, 0, 0});
}

WeaponModel m1911(Engine& e, GameObject& m) {
    box(e, m, "Slide", {0.03f, 0.032f, 0.19f}, {0, 0.018f, 0}, kSteel);
    box(e, m, "Frame", {0.027f, 0.02f, 0.15f}, {0, -0.006f, -0.012f}, kGunmetal);
    pistolGrip(e, m, {0, -0.058f, -0.058f}, kWalnut);
    box(e, m, "Trigger Guard", {0.008f, 0.022f, 0.04f}, {0, -0.026f, 0.018f}, kGunmetal);
    box(e, m, "Hammer", {0.012f, 0.02f, 0.012f}, {0, 0.03f, -0.1f}, kGunmetal, {-25, 0, 0});
    box(e, m, "Front Sight", {0.006f, 0.01f, 0.008f}, {0, 0.038f, 0.088f}, kGunmetal);
    // Spans z 0.091 to 0.101, showing 6 mm beyond the slide's front at 0.095. The returned muzzle,
    // 0.1, lies just inside its tip.
    tube(e, m, "Muzzle", 0.014f, 0.01f, {0, 0.018f, 0.096f}, kBlued);
    // The port's x of 0.016 is just outside the slide's half width of 0.015, so casings start at
    // its right-hand surface and not inside it.
    return {{0, 0.018f, 0.1f}, {0.016f, 0.025f, 0.02f}};
}

WeaponModel shotgun(Engine& e, GameObject& m) {
    box(e, m, "Receiver", {0.045f, 0.06f, 0.18f}, {}, kBlued);
    tube(e, m, "Barrel", 0.026f, 0.5f, {0, 0.016f, 0.34f}, kGunmetal);
    tube(e, m, "Magazine Tube", 0.022f, 0.38f, {0, -0.014f, 0.28f}, kGunmetal);
    // Shares the magazine tube's axis (y = -0.014) and is thicker than it, so it wraps the tube
    // like a sleeve.
    box(e, m, "Pump", {0.052f, 0.046f, 0.15f}, {0, -0.014f, 0.25f}, kWalnut);
    box(e, m, "Stock", {0.042f, 0.075f, 0.3f}, {0, -0.035f, -0.23f}, kWalnut, {8, 0, 0});
    box(e, m, "Trigger Guard", {0.01f, 0.025f, 0.05f}, {0, -0.04f, -0.02f}, kBlued);
    box(e, m, "Bead", {0.006f, 0.006f, 0.006f}, {0, 0.033f, 0.58f}, kSteel);
    // The barrel ends at 0.34 + 0.25 = 0.59, which puts the flash 1 cm in front of it.
    return {{0, 0.016f, 0.6f}, {0.025f, 0.01f, 0.02f}};
}

WeaponModel mp5(Engine& e, GameObject& m) {
    box(e, m, "Receiver", {0.04f, 0.058f, 0.26f}, {}, kPolymer);
    // Overlaps the receiver from z 0.07 to 0.13 but is 8 mm wider, so it still stands out from it.
    box(e, m, "Handguard", {0.048f, 0.048f, 0.1f}, {0, -0.012f, 0.12f}, kPolymer);
    tube(e, m, "Barrel", 0.02f, 0.07f, {0, 0.005f, 0.2f}, kGunmetal);
    box(e, m, "Magazine", {0.024f, 0.13f, 0.035f}, {0, -0.085f, 0.07f}, kGunmetal, {-12, 0, 0});
    pistolGrip(e, m, {0, -0.065f, -0.055f}, kPolymer);
    box(e, m, "Stock", {0.03f, 0.028f, 0.16f}, {0, 0.0f, -0.2f}, kGunmetal);
    box(e, m, "Butt", {0.035f, 0.07f, 0.015f}, {0, -0.02f, -0.28f}, kPolymer);
    box(e, m, "Rear Sight", {0.02f, 0.02f, 0.02f}, {0, 0.038f, -0.08f}, kGunmetal);
    return {{0, 0.005f, 0.24f}, {0.022f, 0.015f, 0.04f}};
}

WeaponModel ak47(Engine& e, GameObject& m) {
    box(e, m, "Receiver", {0.045f, 0.062f, 0.3f}, {}, kGunmetal);
    box(e, m, "Handguard", {0.05f, 0.05f, 0.17f}, {0, -0.006f, 0.22f}, kWalnut);
    box(e, m, "Gas Tube", {0.022f, 0.022f, 0.18f}, {0, 0.034f, 0.23f}, kWalnut);
    tube(e, m, "Barrel", 0.02f, 0.2f, {0, 0.004f, 0.39f}, kBlued);
    box(e, m, "Front Sight", {0.01f, 0.045f, 0.012f}, {0, 0.03f, 0.45f}, kBlued);
    // The curved magazine, in two bends.
    box(e, m, "Magazine", {0.03f, 0.09f, 0.05f}, {0, -0.07f, 0.07f}, kGunmetal, {-14, 0, 0});
    // The two pieces meet end to end. The upper one's lower end is 0.045 from its centre at 14
    // degrees, near y = -0.114, z = 0.081; this one's upper end, 0.04 from its centre at 38
    // degrees, falls on the same spot. Changing a size or turn of either means working out the
    // other's centre again.
    box(e, m, "Magazine Bend", {0.03f, 0.08f, 0.05f}, {0, -0.145f, 0.106f}, kGunmetal, {-38, 0, 0});
    pistolGrip(e, m, {0, -0.065f, -0.08f}, kWalnut);
    box(e, m, "Stock", {0.042f, 0.08f, 0.28f}, {0, -0.032f, -0.28f}, kWalnut, {6, 0, 0});
    return {{0, 0.004f, 0.49f}, {0.025f, 0.02f, 0.03f}};
}

WeaponModel m4(Engine& e, GameObject& m) {
    box(e, m, "Receiver", {0.04f, 0.064f, 0.3f}, {}, kPolymer);
    // The posts bridge the gap between the receiver's top at 0.032 and the handle's underside at
    // 0.047. They run from 0.025 to 0.055, sinking into both so that no gap shows, and end flush
    // with the handle at z 0.06 and -0.08.
    box(e, m, "Carry Handle", {0.022f, 0.022f, 0.14f}, {0, 0.058f, -0.01f}, kPolymer);
    box(e, m, "Handle Post", {0.018f, 0.03f, 0.02f}, {0, 0.04f, 0.05f}, kPolymer);
    box(e, m, "Handle Rear", {0.018f, 0.03f, 0.02f}, {0, 0.04f, -0.07f}, kPolymer);
    tube(e, m, "Handguard", 0.055f, 0.2f, {0, 0.0f, 0.25f}, kPolymer);
    tube(e, m, "Barrel", 0.018f, 0.14f, {0, 0.0f, 0.42f}, kBlued);
    box(e, m, "Front Sight", {0.012f, 0.06f, 0.014f}, {0, 0.038f, 0.37f}, kPolymer);
    box(e, m, "Magazine", {0.028f, 0.12f, 0.06f}, {0, -0.09f, 0.06f}, kGunmetal, {-6, 0, 0});
    pistolGrip(e, m, {0, -0.065f, -0.08f}, kPolymer);
    box(e, m, "Buffer Tube", {0.028f, 0.028f, 0.12f}, {0, 0.005f, -0.2f}, kGunmetal);
    box(e, m, "Stock", {0.04f, 0.075f, 0.12f}, {0, -0.015f, -0.28f}, kPolymer);
    return {{0, 0.0f, 0.49f}, {0.022f, 0.02f, 0.03f}};
}

WeaponModel sniper(Engine& e, GameObject& m) {
    box(e, m, "Receiver", {0.045f, 0.06f, 0.36f}, {}, kOlive);
    tube(e, m, "Barrel", 0.024f, 0.6f, {0, 0.01f, 0.48f}, kBlued);
    tube(e, m, "Scope", 0.045f, 0.3f, {0, 0.075f, 0.02f}, kPolymer);
    tube(e, m, "Scope Bell", 0.06f, 0.07f, {0, 0.075f, 0.18f}, kPolymer);
    // The bell ends at z = 0.18 + 0.035 = 0.215 and this disc reaches 0.218, so its face stands in
    // front instead of being buried. Being 1 cm narrower, it leaves a 5 mm rim of the bell around
    // it.
    part(e, m, "Scope Lens", meshes::Cylinder, {0.05f, 0.004f, 0.05f}, {0, 0.075f, 0.216f}, kLens,
         {90, 0, 0});
    box(e, m, "Scope Mount", {0.02f, 0.04f, 0.14f}, {0, 0.045f, 0.02f}, kGunmetal);
    // Reaches from inside the receiver out to x = 0.07, where the knob covers its end. It is on
    // the +x side, like the shell port.
    box(e, m, "Bolt Handle", {0.06f, 0.012f, 0.012f}, {0.04f, 0.02f, -0.06f}, kSteel);
    part(e, m, "Bolt Knob", meshes::Sphere, {0.022f, 0.022f, 0.022f}, {0.072f, 0.02f, -0.06f}, kSteel);
    box(e, m, "Magazine", {0.03f, 0.05f, 0.07f}, {0, -0.05f, 0.04f}, kGunmetal);
    box(e, m, "Stock", {0.045f, 0.095f, 0.32f}, {0, -0.035f, -0.32f}, kOlive, {5, 0, 0});
    box(e, m, "Cheek Rest", {0.04f, 0.025f, 0.12f}, {0, 0.025f, -0.32f}, kOlive);
    return {{0, 0.01f, 0.78f}, {0.03f, 0.03f, 0.04f}};
}

WeaponModel fragGrenade(Engine& e, GameObject& m) {
    part(e, m, "Body", meshes::Sphere, {0.062f, 0.072f, 0.062f}, {}, kOlive);
    part(e, m, "Fuse", meshes::Cylinder, {0.022f, 0.025f, 0.022f}, {0, 0.045f, 0}, kGunmetal);
    box(e, m, "Lever", {0.012f, 0.065f, 0.016f}, {0.02f, 0.02f, 0}, kSteel, {0, 0, -12});
    part(e, m, "Ring", meshes::Cylinder, {0.03f, 0.004f, 0.03f}, {-0.022f, 0.058f, 0}, kSteel, {0, 0, 90});
    // Both points sit just above the fuse, whose top is at 0.0575. The grenade's table entry has
    // no muzzle flash and no shells, so buildBody uses neither.
    return {{0, 0.06f, 0}, {0, 0.06f, 0}};
}

} // namespace

// WeaponPrefabs calls this twice per weapon, for the model in the hands and for the dropped
// pickup, which ignores the returned points. A changed part therefore shows in both.
WeaponModel buildWeaponModel(Engine& engine, GameObject& model, save::WeaponSlot slot) {
    switch (slot) {
    case save::WeaponSlot::M1911:
        return m1911(engine, model);
    case save::WeaponSlot::Shotgun:
        return shotgun(engine, model);
    case save::WeaponSlot::MP5:
        return mp5(engine, model);
    case save::WeaponSlot::AK47:
        return ak47(engine, model);
    case save::WeaponSlot::M4:
        return m4(engine, model);
    case save::WeaponSlot::Sniper:
        return sniper(engine, model);
    case save::WeaponSlot::FragGrenade:
        return fragGrenade(engine, model);
    }
    // Reached only by a value outside the listed slots: no parts are built and the points keep
    // their defaults. Without a default case, compilers can warn when a new slot is not handled.
    return {};
}

} // namespace content
