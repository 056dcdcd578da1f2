// The shapes by name, the level geometry baked from them, and the pictures drawn by code.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/SurfacePatterns.h"
#include "platform/render/TexturePatterns.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace platform;
using namespace platform::render;

TEST(ShapesTest, EveryShapeIsOneUnitAcrossWithItsFacesTurnedOutwards) {
    struct Case {
        std::string_view name;
        // Extent along each axis. The capsule, 2 high, and the quad, with no depth, are the
        // exceptions to one unit.
        Vector3 size;
        // The quad has no inside for its face to turn away from, so the winding check is skipped
        // for it.
        bool closed;
    };
    const Case cases[] = {
        {meshes::Box, {1, 1, 1}, true},      {meshes::Sphere, {1, 1, 1}, true},
        {meshes::Cylinder, {1, 1, 1}, true}, {meshes::Capsule, {1, 2, 1}, true},
        {meshes::Wedge, {1, 1, 1}, true},    {meshes::Quad, {1, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const MeshData* mesh = findShape(c.name);
        ASSERT_NE(mesh, nullptr);
        const Bounds bounds = boundsOf(*mesh);
        EXPECT_NEAR(bounds.max.x - bounds.min.x, c.size.x, 1e-4f);
        EXPECT_NEAR(bounds.max.y - bounds.min.y, c.size.y, 1e-4f);
        EXPECT_NEAR(bounds.max.z - bounds.min.z, c.size.z, 1e-4f);
        if (!c.closed) continue;
        // Turned outwards: each triangle's winding normal points away from the centre.
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const Vector3 a = mesh->vertices[mesh->indices[i]].position;
            const Vector3 b = mesh->vertices[mesh->indices[i + 1]].position;
            const Vector3 d = mesh->vertices[mesh->indices[i + 2]].position;
            // The order of the three indices decides which side this normal points to. Its length
            // is twice the triangle's area, so a triangle collapsed to a line gives almost zero
            // and has no side to check.
            const Vector3 n = Vector3::cross(b - a, d - a);
            if (n.sqrMagnitude() < 1e-12f) continue; // the poles' slivers
            // The triangle's midpoint, seen from the origin, serves as the outward direction;
            // swapping two indices would flip the sign. A face through the origin gives 0, and the
            // small negative bound leaves room for rounding.
            EXPECT_GE(Vector3::dot(n, (a + b + d) / 3.0f), -1e-6f) << "triangle " << i / 3;
        }
    }
    // An unknown name gives null here. Using a box in its place is left to bakeStaticGeometry, as
    // the next test shows.
    EXPECT_EQ(findShape("Teapot"), nullptr);
}

TEST(ShapesTest, StaticGeometryIsBakedInWorldSpaceAndKnowsWhenTheLevelChanged) {
    Engine engine;
    // Returns a Ref rather than a plain reference, so that the level list can tell later that a
    // renderer was destroyed.
    const auto piece = [&](Vector3 at, Vector3 size, const char* mesh) {
        GameObject& object = engine.createObject("Wall");
        object.transform().setPosition(at);
        object.transform().setLocalScale(size);
        Renderer& renderer = object.addComponent<MeshRenderer>();
        renderer.meshName = mesh;
        auto material = std::make_shared<Material>("Brick");
        material->setColor("_Color", {0.6f, 0.3f, 0.2f, 1});
        material->surface = Surface::Brick;
        renderer.materials = {material};
        renderer.staticGeometry = true;
        return Ref<Renderer>(&renderer);
    };
    // The first piece is 1 wide and 3 high around (10, 1.5), so in world space it reaches x 10 +
    // 0.5 = 10.5 and y 1.5 + 1.5 = 3. Unscaled or unmoved vertices would miss both numbers.
    std::vector<Ref<Renderer>> level{piece({10, 1.5f, 0}, {1, 3, 20}, "Box"),
                                     piece({0, 0, 0}, {2, 2, 2}, "Spire")};
    const StaticBatch batch = bakeStaticGeometry(level);
    EXPECT_EQ(batch.unknownShapes, 1) << "an unknown shape is baked as a box, and counted";
    const std::size_t boxVertices = findShape(meshes::Box)->vertices.size();
    // The array is flat, with kBakedVertexFloats floats for each vertex. The factor 2 holds
    // because the unknown "Spire" gets as many vertices as a box.
    ASSERT_EQ(batch.vertices.size(), 2 * boxVertices * kBakedVertexFloats);
    float maxX = -1e9f, maxY = -1e9f;
    // Looks at the first piece's vertices alone, which lead the array in the order of the level
    // list. Offsets 0 and 1 of a vertex are its world x and y.
    for (std::size_t v = 0; v < boxVertices; ++v) {
        maxX = std::max(maxX, batch.vertices[v * kBakedVertexFloats]);
        maxY = std::max(maxY, batch.vertices[v * kBakedVertexFloats + 1]);
    }
    EXPECT_FLOAT_EQ(maxX, 10.5f);
    EXPECT_FLOAT_EQ(maxY, 3.0f);
    // Within a vertex, offset 8 is the red of the colour and offset 12 the number of the surface.
    EXPECT_FLOAT_EQ(batch.vertices[8], 0.6f) << "each vertex carries its colour";
    EXPECT_FLOAT_EQ(batch.vertices[12], static_cast<float>(Surface::Brick)) << "and its pattern";

    EXPECT_TRUE(batch.matches(level));
    std::vector<Ref<Renderer>> fewer{level[0]};
    EXPECT_FALSE(batch.matches(fewer));
    // The list keeps its two entries and only the Ref inside goes empty, so comparing lengths
    // alone would miss this change.
    engine.destroy(level[1]->gameObject());
    EXPECT_FALSE(batch.matches(level)) << "a removed piece reads empty";
}

TEST(ShapesTest, TheHudsPicturesAreDrawnByNameAndTheSurfacesTile) {
    for (const char* name : {"Crosshair", "HitMarker", "Pickup", "Swap", "NoPickup", "PainVignette", "Coin",
                             "Padlock", "Circle"}) {
        SCOPED_TRACE(name);
        const auto picture = drawTexture(name);
        ASSERT_TRUE(picture);
        int opaque = 0;
        // A pixel is four bytes with alpha last, hence the start at 3 and the step of 4.
        for (std::size_t i = 3; i < picture->pixels.size(); i += 4)
            opaque += picture->pixels[i] > 128;
        EXPECT_GT(opaque, 50) << "something is drawn";
        EXPECT_LT(opaque, kTextureSize * kTextureSize) << "and not everywhere";
    }
    EXPECT_FALSE(drawTexture("Unknown"));
    // The loop above has already asserted that this picture exists, so it is dereferenced
    // directly.
    const auto crosshair = *drawTexture("Crosshair");
    const auto at = [&](int x, int y) { return crosshair.pixels[crosshair.at(x, y, 3)]; };
    EXPECT_LT(at(kTextureSize / 2 + 10, kTextureSize / 2), 64) << "a gap round the centre dot";

    // Every surface's tile meets itself at its edges, so walls show no seams between repeats.
    for (int surface = 0; surface < kSurfaceCount; ++surface) {
        SCOPED_TRACE(surface);
        const Rgba8Image tile = drawSurfacePattern(static_cast<Surface>(surface));
        const auto shade = [&](int x, int y) { return tile.pixels[tile.at(x, y)]; };
        // No more jumps across the wrap than between two neighbouring columns inside the tile.
        int acrossTheWrap = 0, inside = 0;
        for (int y = 0; y < tile.height; ++y) {
            // Column 0 and the last column become neighbours when the tile repeats. A difference
            // above 40 counts as a jump, so gentle shading does not.
            acrossTheWrap += std::abs(shade(0, y) - shade(tile.width - 1, y)) > 40;
            inside += std::abs(shade(tile.width / 2, y) - shade(tile.width / 2 - 1, y)) > 40;
        }
        // A pattern may have hard edges of its own, so the middle of the tile sets the measure.
        // One row in sixteen may exceed it: 16 more jumps for a tile 256 rows high.
        EXPECT_LE(acrossTheWrap, inside + tile.height / 16);
    }
}

} // namespace
