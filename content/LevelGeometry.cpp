// The ground, walls, ramps and stairs of a level, and the props and triggers on single cells.

#include "content/LevelGeometry.h"

#include "content/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/BreakableProp.h"
#include "platform/kit/ExplosiveProp.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace platform;

namespace content {
namespace {

// Floors are a box from below the ground up to their top, so raised floors are solid blocks.
constexpr float kGroundBottom = -0.5f;
// Ramp centres are lowered by half this thickness along the slab's own normal, so a thicker slab
// grows downwards and the walking surface stays put.
constexpr float kRampThickness = 0.3f;
// buildStairs lifts each step by a fixed 0.25 m, so four steps make the one metre a ramp climbs.
// Changing this count alone would change the height the stairs reach.
constexpr int kStairSteps = 4;
constexpr float kCrateSide = 1.2f;
constexpr float kCrateHitPoints = 80.0f;
const Vector3 kBarrelSize{0.6f, 0.9f, 0.6f};
constexpr float kTriggerHeight = 1.9f;
// With this gap under it, a trigger 1.9 m tall spans 0.1 m to 2.0 m above the floor.
constexpr float kTriggerClearance = 0.1f;
constexpr float kTriggerShare = 0.9f;

// The scale goes to the material's patternScale, so it sizes the surface pattern and not the
// object.
struct Paint {
    Color colour;
    Surface surface;
    float scale = 1.0f;
};

// Walls, ground and raised floors of each theme, so walls and floors always read apart.
struct Palette {
    Paint wall;
    Paint ground;
    Paint raised;
};

// Each initialiser gives wall, ground and raised floor in that order. A value outside the enum
// falls out of the switch and gets the Street palette; that second call ends at once because
// Street has a case.
Palette paletteOf(Theme theme) {
    switch (theme) {
    case Theme::Street:
        return {{{0.56f, 0.33f, 0.26f, 1}, Surface::Brick, 0.5f},
                {{0.38f, 0.38f, 0.40f, 1}, Surface::Concrete, 2.0f},
                {{0.50f, 0.47f, 0.44f, 1}, Surface::Concrete, 1.0f}};
    case Theme::Warehouse:
        return {{{0.52f, 0.52f, 0.50f, 1}, Surface::Concrete, 2.0f},
                {{0.33f, 0.32f, 0.30f, 1}, Surface::Concrete, 3.0f},
                {{0.42f, 0.44f, 0.47f, 1}, Surface::Metal, 1.0f}};
    case Theme::Cemetery:
        return {{{0.44f, 0.45f, 0.47f, 1}, Surface::Brick, 0.6f},
                {{0.20f, 0.30f, 0.17f, 1}, Surface::Grass, 1.0f},
                {{0.32f, 0.26f, 0.20f, 1}, Surface::Dirt, 1.0f}};
    case Theme::Hospital:
        return {{{0.84f, 0.87f, 0.89f, 1}, Surface::Plain, 1.0f},
                {{0.74f, 0.79f, 0.80f, 1}, Surface::Tiles, 0.5f},
                {{0.62f, 0.70f, 0.72f, 1}, Surface::Tiles, 0.5f}};
    case Theme::Farm:
        return {{{0.50f, 0.35f, 0.20f, 1}, Surface::Planks, 0.4f},
                {{0.34f, 0.48f, 0.20f, 1}, Surface::Grass, 1.0f},
                {{0.45f, 0.35f, 0.24f, 1}, Surface::Dirt, 1.0f}};
    }
    return paletteOf(Theme::Street);
}

// Each call makes a new material. GeometryBuilder calls it once per paint and shares the results
// among its boxes, while crates, barrels and ladders get one of their own per object.
MaterialPtr paint(const std::string& name, const Paint& how) {
    auto made = std::make_shared<Material>(name);
    made->surface = how.surface;
    made->patternScale = how.scale;
    made->setColor("_Color", how.colour);
    return made;
}

// The dimensions come from the object's transform, not from the mesh name. Pass true for `still`
// only for what stays in place; crates and barrels pass false.
MeshRenderer& draw(GameObject& object, std::string_view mesh, MaterialPtr material, bool still) {
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.meshName = std::string(mesh);
    renderer.materials = {std::move(material)};
    renderer.staticGeometry = still;
    return renderer;
}

// A solid box the player walks on and the navmesh is baked from: collider and source follow the
// object's scale.
GameObject& solidBox(Engine& engine, const std::string& name, Vector3 centre, Vector3 size,
                     Quaternion rotation = Quaternion::identity()) {
    GameObject& object = engine.createObject(name);
    object.transform().setPosition(centre);
    object.transform().setRotation(rotation);
    // The size goes into the scale and the collider keeps its default size. Setting the collider's
    // size as well would apply the dimensions twice.
    object.transform().setLocalScale(size);
    object.addComponent<BoxCollider>();
    object.addComponent<NavMeshSource>();
    return object;
}

// North is +z and east is +x, while grid rows count southwards. Code that steps from cell to cell
// must therefore subtract z from the row.
Vector3 along(Heading heading) {
    switch (heading) {
    case Heading::North:
        return {0, 0, 1};
    case Heading::East:
        return {1, 0, 0};
    case Heading::South:
        return {0, 0, -1};
    case Heading::West:
        return {-1, 0, 0};
    }
    return {0, 0, 1};
}

// With x as the first argument, the angle runs from north towards east: north gives 0, east 90,
// south 180 and west -90 degrees.
float yawOf(Heading heading) {
    return std::atan2(along(heading).x, along(heading).z) * math::kRadToDeg;
}

class GeometryBuilder {
public:
    GeometryBuilder(Engine& engine, const LevelMap& map)
        : engine_(engine), map_(map), palette_(paletteOf(map.look.theme)),
          wallPaint_(paint("Wall", palette_.wall)), groundPaint_(paint("Ground", palette_.ground)),
          raisedPaint_(paint("Raised Floor", palette_.raised)) {}

    void build() {
        buildFloors();
        buildWalls();
        buildSlopes();
    }

private:
    float cell() const { return map_.cellSize; }

    // Centre of a block's footprint on the ground.
    Vector3 blockCentre(const CellBlock& block) const {
        // The walk starts at the centre of the block's north-west cell, so it needs half of one
        // cell less than the block's span. Three columns of 2 m give dx = 2, the centre of the
        // middle cell. Rows run south, hence the minus on z. The height is left at zero for the
        // caller to fill in.
        const Vector3 first = cellFeet(map_, {block.row, block.column});
        const float dx = static_cast<float>(block.columns - 1) * cell() / 2.0f;
        const float dz = static_cast<float>(block.rows - 1) * cell() / 2.0f;
        return {first.x + dx, 0.0f, first.z - dz};
    }

    void buildFloors() {
        // The key is the floor height, so cells merge across different contents: a crate or a ramp
        // cell joins the plain floor around it when the heights match. Walls and voids return -1,
        // which mergeCells skips, so a void stays open.
        const auto floorHeight = [&](Cell at) {
            const Symbol& symbol = map_.symbolAt(at);
            if (std::holds_alternative<Wall>(symbol.meaning) || std::holds_alternative<Void>(symbol.meaning))
                return -1;
            return symbol.height;
        };
        for (const CellBlock& block : mergeCells(map_.rows(), map_.columns(), floorHeight)) {
            const float top = static_cast<float>(block.key);
            Vector3 centre = blockCentre(block);
            // For a floor of height 2 the box runs from -0.5 to 2: centre at 0.75, size 2.5.
            centre.y = (top + kGroundBottom) / 2.0f;
            const Vector3 size{static_cast<float>(block.columns) * cell(), top - kGroundBottom,
                               static_cast<float>(block.rows) * cell()};
            GameObject& floor = solidBox(engine_, block.key == 0 ? "Ground" : "Raised Floor", centre, size);
            draw(floor, meshes::Box, block.key == 0 ? groundPaint_ : raisedPaint_, true);
        }
    }

    void buildWalls() {
        // One shared key for all walls lets neighbouring wall cells merge whatever their symbols.
        const auto wall = [&](Cell at) {
            return std::holds_alternative<Wall>(map_.symbolAt(at).meaning) ? 0 : -1;
        };
        for (const CellBlock& block : mergeCells(map_.rows(), map_.columns(), wall)) {
            Vector3 centre = blockCentre(block);
            // Wall height counts from ground level, not from the floor beside the wall, so a
            // raised floor leaves less wall showing above it. A height of 3 gives a centre of 1.25
            // and a size of 3.5.
            centre.y = (map_.wallHeight + kGroundBottom) / 2.0f;
            const Vector3 size{static_cast<float>(block.columns) * cell(), map_.wallHeight - kGroundBottom,
                               static_cast<float>(block.rows) * cell()};
            draw(solidBox(engine_, "Wall", centre, size), meshes::Box, wallPaint_, true);
        }
    }

    void buildSlopes() {
        for (int row = 0; row < map_.rows(); ++row)
            for (int column = 0; column < map_.columns(); ++column) {
                // Ramps and stairs are built cell by cell without merging, on top of the floor box
                // buildFloors has already laid for the same cell.
                const Symbol& symbol = map_.symbolAt({row, column});
                if (const auto* ramp = std::get_if<Ramp>(&symbol.meaning)) {
                    if (ramp->stairs)
                        buildStairs({row, column}, *ramp);
                    else
                        buildRamp({row, column}, *ramp);
                }
            }
    }

    // One metre up over the cell: a tilted slab underfoot, drawn as a wedge.
    void buildRamp(Cell at, const Ramp& ramp) {
        const Vector3 feet = cellFeet(map_, at);
        // One metre of rise over the cell: a 2 m cell gives about 26.6 degrees. The minus in the
        // pitch below lifts the slab's far end in the heading of the rise.
        const float slope = std::atan2(1.0f, cell()) * math::kRadToDeg;
        const Quaternion tilt = Quaternion::euler(-slope, yawOf(ramp.rises), 0.0f);
        // The surface climbs from 0 to 1 m, so its middle lies half a metre above the cell's
        // floor.
        const Vector3 topMiddle = feet + Vector3{0.0f, 0.5f, 0.0f};
        // Moving down the tilted normal, not straight down, puts the slab's top face exactly on
        // the slope. Otherwise the player would walk above or below the drawn wedge.
        const Vector3 centre = topMiddle - (tilt * Vector3::up()) * (kRampThickness / 2.0f);
        // The slab lies along the hypotenuse, about 2.24 m for a 2 m cell. With the plain cell
        // size it would stop short of both ends.
        const float length = std::sqrt(cell() * cell() + 1.0f);
        solidBox(engine_, ramp.stairs ? "Stairs" : "Ramp", centre, {cell(), kRampThickness, length}, tilt);

        // The drawn wedge is an object of its own with no collider or navmesh source. It is only
        // turned, not tilted, because the mesh has the slope in its shape.
        GameObject& look = engine_.createObject("Ramp Look");
        look.transform().setPosition(feet + Vector3{0.0f, 0.5f, 0.0f});
        look.transform().setRotation(Quaternion::euler(0.0f, yawOf(ramp.rises), 0.0f));
        look.transform().setLocalScale({cell(), 1.0f, cell()});
        draw(look, meshes::Wedge, raisedPaint_, true);
    }

    // Four steps of a quarter metre each over the cell.
    void buildStairs(Cell at, const Ramp& stairs) {
        const Vector3 feet = cellFeet(map_, at);
        const Vector3 ahead = along(stairs.rises);
        // The exact comparison holds because along() returns literal zeros and ones.
        const bool northSouth = ahead.x == 0.0f;
        const float depth = cell() / static_cast<float>(kStairSteps);
        for (int step = 0; step < kStairSteps; ++step) {
            // Each step is a full block from the floor up to 0.25, 0.5, 0.75 or 1 m, which leaves
            // no gap under the treads.
            const float rise = 0.25f * static_cast<float>(step + 1);
            // Step centres are measured from the cell's middle along the climb. A 2 m cell has
            // steps 0.5 m deep at -0.75, -0.25, 0.25 and 0.75.
            const float offset = -cell() / 2.0f + (static_cast<float>(step) + 0.5f) * depth;
            const Vector3 centre = feet + ahead * offset + Vector3{0.0f, rise / 2.0f, 0.0f};
            // The boxes are not rotated, so the depth must be put on the axis of the climb: z for
            // north and south, x for east and west.
            const Vector3 size = northSouth ? Vector3{cell(), rise, depth} : Vector3{depth, rise, cell()};
            draw(solidBox(engine_, "Step", centre, size), meshes::Box, raisedPaint_, true);
        }
    }

    Engine& engine_;
    const LevelMap& map_;
    // Members initialise in declaration order, so the palette must stay above the three paints
    // that read it.
    Palette palette_;
    MaterialPtr wallPaint_;
    MaterialPtr groundPaint_;
    MaterialPtr raisedPaint_;
};

} // namespace

void buildLevelGeometry(Engine& engine, const LevelMap& map) {
    GeometryBuilder(engine, map).build();
}

GameObject& buildCrate(Engine& engine, const LevelMap& map, Cell cell) {
    // Small cells shrink the crate so that it stays within its cell: a 1 m cell gives 0.8 m, a 2 m
    // cell the full 1.2 m.
    const float side = std::min(kCrateSide, 0.8f * map.cellSize);
    GameObject& crate =
        solidBox(engine, "Crate", cellFeet(map, cell) + Vector3{0.0f, side / 2.0f, 0.0f}, {side, side, side});
    crate.addComponent<BreakableProp>().hitPoints = kCrateHitPoints;
    draw(crate, meshes::Box, paint("Crate", {{0.55f, 0.38f, 0.20f, 1}, Surface::Planks, 0.3f}), false);
    return crate;
}

GameObject& buildBarrel(Engine& engine, const LevelMap& map, Cell cell) {
    // Automatic fire knows a barrel by its name on the object that carries the collider.
    GameObject& barrel =
        solidBox(engine, std::string(ExplosiveProp::kBarrelName),
                 cellFeet(map, cell) + Vector3{0.0f, kBarrelSize.y / 2.0f, 0.0f}, kBarrelSize);
    barrel.addComponent<ExplosiveProp>();
    draw(barrel, meshes::Cylinder, paint("Barrel", {{0.75f, 0.08f, 0.06f, 1}, Surface::Metal, 0.5f}), false);
    // The band is a child, so its scale multiplies the barrel's: 0.618 m across and about 0.14 m
    // tall. The extra three per cent keeps it outside the barrel's surface, where it would
    // otherwise be hidden.
    GameObject& band = engine.createObject("Barrel Band", &barrel.transform());
    band.transform().setLocalScale({1.03f, 0.16f, 1.03f});
    draw(band, meshes::Cylinder, paint("Barrel Band", {{0.95f, 0.78f, 0.10f, 1}, Surface::Metal, 0.5f}),
         false);
    return barrel;
}

GameObject& buildCellTrigger(Engine& engine, const LevelMap& map, Cell cell, const std::string& name) {
    // Clear of the floor under it and the walls beside it, so only what walks in enters it; and
    // out of the rays' way, so shots and eyes pass through the empty air it fills.
    GameObject& trigger = engine.createObject(name);
    trigger.setLayer(platform::kIgnoreRaycastLayer);
    trigger.transform().setPosition(cellFeet(map, cell) +
                                    Vector3{0.0f, kTriggerClearance + kTriggerHeight / 2.0f, 0.0f});
    BoxCollider& volume = trigger.addComponent<BoxCollider>();
    volume.isTrigger = true;
    const float side = kTriggerShare * map.cellSize;
    // Here the collider carries the size and the transform stays unscaled. A 2 m cell gives a
    // volume 1.8 m wide, 0.1 m clear on each side.
    volume.size = {side, kTriggerHeight, side};
    return trigger;
}

BoxCollider& buildClimbEdge(Engine& engine, const LevelMap& map, Cell cell, const ClimbTrigger& climb) {
    Cell ahead = cell;
    const Vector3 way = along(climb.towards);
    // The heading's components are whole numbers, so the casts lose nothing. North is +z but a
    // lower row, hence the subtraction.
    ahead.column += static_cast<int>(way.x);
    ahead.row -= static_cast<int>(way.z);
    const Vector3 feet = cellFeet(map, cell);
    // The cell ahead must be on the map with a higher floor, since this difference sets the ramp's
    // slope and the ladder's height.
    const float rise = cellFeet(map, ahead).y - feet.y;
    const float s = map.cellSize;

    // The same construction as buildRamp, but for any rise: 2 m up over a 2 m cell gives 45
    // degrees and a slab about 2.83 m long.
    const float slope = std::atan2(rise, s) * math::kRadToDeg;
    const Quaternion tilt = Quaternion::euler(-slope, yawOf(climb.towards), 0.0f);
    // This object gets no renderer, so the player sees only the ladder.
    GameObject& ramp = engine.createObject("Climb Edge");
    ramp.transform().setPosition(feet + Vector3{0.0f, rise / 2.0f, 0.0f} -
                                 (tilt * Vector3::up()) * (kRampThickness / 2.0f));
    ramp.transform().setRotation(tilt);
    ramp.transform().setLocalScale({s * 0.5f, kRampThickness, std::sqrt(s * s + rise * rise)});
    BoxCollider& collider = ramp.addComponent<BoxCollider>();
    collider.setEnabled(false);

    GameObject& ladder = engine.createObject("Ladder");
    // The ladder is 0.1 m thick, so a centre 0.06 m short of the cell's edge leaves 0.01 m between
    // its back and the face of the higher floor.
    ladder.transform().setPosition(feet + way * (s / 2.0f - 0.06f) + Vector3{0.0f, rise / 2.0f, 0.0f});
    ladder.transform().setRotation(Quaternion::euler(0.0f, yawOf(climb.towards), 0.0f));
    ladder.transform().setLocalScale({0.7f, rise, 0.1f});
    draw(ladder, meshes::Box, paint("Ladder", {{0.45f, 0.45f, 0.48f, 1}, Surface::Metal, 0.3f}), true);
    return collider;
}

} // namespace content
