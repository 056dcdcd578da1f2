// Ray casts: what the nearest hit is, which layers and triggers a ray meets, and that rays see
// the scene as it is at the moment of the query.

#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::testing {
namespace {

using RaycastTest = PhysicsTest;

// The boxes stand in a row along +Z, so the ray could meet all three and has to pick by distance.
// Near spans z 4.5 to 5.5, which gives the distance, point and normal checked below.
TEST_F(RaycastTest, ReportsTheNearestColliderOnly) {
    box("Near", {0, 0, 5});
    box("Far", {0, 0, 10});
    Rigidbody& moving = crate("Crate", {0, 0, 15}, false);

    // The direction has length 2 on purpose: distances are in world units whatever its length, so
    // the hit is at 4.5 and not at 2.25.
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 2}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Near");
    EXPECT_EQ(hit->collider, hit->gameObject->getComponent<BoxCollider>());
    // A collider without a Rigidbody on its object reports null here, so callers have to check
    // before using it.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(approxEqual(hit->point, {0, 0, 4.5f}, 1e-3f));
    EXPECT_TRUE(approxEqual(hit->normal, {0, 0, -1}, 1e-3f));

    // Starts behind Far, which ends at z 10.5, and before the crate, whose near face is at 14.5.
    const auto beyond = world.raycast({0, 0, 12}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->rigidbody, &moving);

    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "the box lies beyond the ray's length";
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
}

// From the origin each shape is met at its centre's distance less its half extent: the box at 5 -
// 0.5 = 4.5, the sphere at 5 - 1 = 4. The capsule's height of 2 includes its round ends, so its
// lowest point is 5 - 1 = 4 up.
TEST_F(RaycastTest, NormalsFaceTheRayOnEveryShape) {
    box("Box", {0, 0, 5});
    sphere("Sphere", {5, 0, 0}, 1.0f);
    capsule("Capsule", {0, 5, 0}, 0.5f, 2.0f);
    struct Case {
        Vector3 direction;
        const char* name;
        float distance;
        Vector3 normal;
    };
    for (const Case& c :
         {Case{{0, 0, 1}, "Box", 4.5f, {0, 0, -1}}, Case{{1, 0, 0}, "Sphere", 4.0f, {-1, 0, 0}},
          Case{{0, 1, 0}, "Capsule", 4.0f, {0, -1, 0}}}) {
        const auto hit = world.raycast({0, 0, 0}, c.direction, 50.0f);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->gameObject->name(), c.name);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.name;
        EXPECT_TRUE(approxEqual(hit->normal, c.normal, 2e-3f)) << c.name;
    }
}

// The three boxes stand one behind another on layers 0, 8 and 13, so the name that comes back
// tells which layers the mask let through. With bits 8 and 13 set, Layer0 is passed over and
// Layer8 at z 6 wins over Zombie at z 9.
TEST_F(RaycastTest, MasksPickTheLayersARayMeets) {
    box("Layer0", {0, 0, 3}, {1, 1, 1}, 0);
    box("Layer8", {0, 0, 6}, {1, 1, 1}, 8);
    box("Zombie", {0, 0, 9}, {1, 1, 1}, 13);
    struct Case {
        LayerMask mask;
        const char* expected; // null: no hit
    };
    for (const Case& c :
         {Case{kAllLayers, "Layer0"}, Case{kAllLayers & ~layerBit(0), "Layer8"}, Case{layerBit(13), "Zombie"},
          Case{layerBit(13) | layerBit(8), "Layer8"}, Case{layerBit(5), nullptr}, Case{0, nullptr}}) {
        const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, c.mask);
        // The null case must leave the loop here: the name comparison below cannot take a null
        // pointer.
        if (!c.expected) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << c.mask;
        EXPECT_EQ(hit->gameObject->name(), c.expected) << "mask " << c.mask;
    }
}

TEST_F(RaycastTest, DefaultMaskSkipsTheIgnoreRaycastLayer) {
    box("IgnoreRaycast", {0, 0, 3}, {1, 1, 1}, kIgnoreRaycastLayer);
    box("Wall", {0, 0, 6});

    const auto byDefault = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->gameObject->name(), "Wall");
    // The same ray with the full mask meets the nearer box, so it was the default mask that
    // skipped it and not its shape or place.
    const auto everything = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers);
    ASSERT_TRUE(everything);
    EXPECT_EQ(everything->gameObject->name(), "IgnoreRaycast");
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    // The flag is set once the box is already built, and the first query must still honour it.
    box("Pickup", {0, 0, 3}).isTrigger = true;
    box("Wall", {0, 0, 6});

    const auto collide = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(collide);
    EXPECT_EQ(collide->gameObject->name(), "Pickup");
    EXPECT_TRUE(collide->collider->isTrigger);
    // The mask has to be spelled out because the trigger option comes after it; the value leaves
    // the layers as they were in the call above.
    const auto ignore =
        world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kDefaultRaycastLayers, TriggerHits::Ignore);
    ASSERT_TRUE(ignore);
    EXPECT_EQ(ignore->gameObject->name(), "Wall");
}

// The boxes are created out of order, so a list in creation order would fail. Near faces lie at
// 2.5, 4.5, 5.5 and 8.5, while Aside covers x 2.5 to 3.5 and is missed by a ray along x 0.
TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    box("Third", {0, 0, 9});
    box("First", {0, 0, 3});
    box("Trigger", {0, 0, 5}).isTrigger = true;
    box("Second", {0, 0, 6});
    box("Aside", {3, 0, 6});

    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> seen;
        for (const RaycastHit& hit : hits)
            seen.push_back(hit.gameObject->name());
        return seen;
    };
    const auto all = world.raycastAll({0, 0, 0}, {0, 0, 1}, 50.0f);
    EXPECT_EQ(names(all), (std::vector<std::string>{"First", "Trigger", "Second", "Third"}));
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].distance, all[i].distance);
    EXPECT_EQ(names(world.raycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers, TriggerHits::Ignore)),
              (std::vector<std::string>{"First", "Second", "Third"}));
    // A length of 7 reaches the face at 5.5 but not the one at 8.5, so Third drops out.
    EXPECT_EQ(names(world.raycastAll({0, 0, 0}, {0, 0, 1}, 7.0f)),
              (std::vector<std::string>{"First", "Trigger", "Second"}));

    // Into a list kept by the caller: the same answers, each replacing what the list held.
    std::vector<RaycastHit> kept;
    world.raycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, kept);
    EXPECT_EQ(names(kept), (std::vector<std::string>{"First", "Trigger", "Second", "Third"}));
    // The list still holds four hits from the call before. Getting exactly two back shows that the
    // call replaces the contents and does not append.
    world.raycastAll({0, 0, 0}, {0, 0, 1}, 7.0f, kept, kAllLayers, TriggerHits::Ignore);
    EXPECT_EQ(names(kept), (std::vector<std::string>{"First", "Second"}));
    // A miss has to empty the list too, or the caller would read the hits of the last query as new
    // ones.
    world.raycastAll({0, 0, 0}, {0, 0, -1}, 50.0f, kept);
    EXPECT_TRUE(kept.empty());
}

// Two colliders share one object and one body, so the hit has to name the shape that was met as
// well as the body. A caller can then tell a head hit from a chest hit.
TEST_F(RaycastTest, ACompoundBodyReportsTheColliderTheRayMet) {
    BoxCollider* chest = nullptr;
    SphereCollider* head = nullptr;
    Rigidbody* rigidbody = nullptr;
    {
        Engine::BuildScope build(engine);
        GameObject& zombie = object("Zombie", {0, 0, 10}, 13);
        chest = &zombie.addComponent<BoxCollider>();
        head = &zombie.addComponent<SphereCollider>();
        // The offset is relative to the object, which puts the head at (0, 1.5, 10). A ray at
        // height 1.5 meets it at 10 - 0.3 = 9.7.
        head->center = {0, 1.5f, 0};
        head->radius = 0.3f;
        rigidbody = &zombie.addComponent<Rigidbody>();
        rigidbody->isKinematic = true;
    }

    const auto chestHit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    const auto headHit = world.raycast({0, 1.5f, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(chestHit && headHit);
    EXPECT_EQ(chestHit->collider, chest);
    EXPECT_EQ(headHit->collider, head);
    EXPECT_NEAR(headHit->distance, 9.7f, 2e-3f);
    EXPECT_EQ(headHit->rigidbody, rigidbody);
    EXPECT_EQ(world.bodyCount(), 1u) << "one body for both colliders";
}

// Order matters throughout: a frame's first query takes in all moves made so far, while later
// queries re-read only colliders that moved lately. Putting another query before a move here would
// change the expected results.
TEST_F(RaycastTest, SeesObjectsMovedThisFrame) {
    BoxCollider& door = box("Door", {0, 0, 5});
    BoxCollider& crateInWay = box("Crate", {10, 0, 3});
    step(2);

    // Moved after the last step, before any query of the frame.
    door.transform().setPosition({10, 0, 5});
    // This is the frame's first query, so it sees that the door has left; the crate is still aside
    // at x 10.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    crateInWay.transform().setPosition({0, 0, 3});
    // A collider at rest moved after this frame's first query waits for the next frame, or for
    // syncTransforms.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    // Brings the waiting move into the world without a step, so the crate's near face at z 2.5 can
    // now be hit.
    world.syncTransforms();
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Crate");

    // A collider that moved lately is re-read before every query.
    door.transform().setPosition({0, 0, 1});
    // No sync is needed this time, because the door already moved earlier in this frame. At z 1 it
    // stands before the crate.
    const auto moved = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->gameObject->name(), "Door");
    door.transform().setPosition({10, 0, 1});
    step();
    const auto afterStep = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(afterStep);
    EXPECT_EQ(afterStep->gameObject->name(), "Crate");
}

TEST_F(RaycastTest, FollowsRotationScaleAndParents) {
    GameObject& parent = object("Parent", {0, 0, 5});
    BoxCollider& plank = box("Plank", {0, 0, 0}, {4, 1, 0.2f});
    // With false the plank keeps its local position, so its centre lands on the parent at z 5. It
    // spans x -2 to 2 and a ray at x 1.5 meets it.
    plank.transform().setParent(&parent.transform(), false);
    // Edge on: the thin side faces the ray.
    EXPECT_TRUE(world.raycast({1.5f, 0, 0}, {0, 0, 1}, 50.0f));
    // A quarter turn about the vertical points the 4 m side along Z. Only 0.1 m remains on either
    // side of x 0, so the ray at x 1.5 passes by.
    parent.transform().setRotation(Quaternion::angleAxis(90, Vector3::up()));
    step();
    EXPECT_FALSE(world.raycast({1.5f, 0, 0}, {0, 0, 1}, 50.0f)) << "turned, the plank runs along the ray";
    parent.transform().setLocalScale({2, 2, 2});
    step();
    // Doubled, the plank is 8 m long and spans z 1 to 9, so the ray from the origin meets its end
    // after 1 m.
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.0f, 2e-3f) << "scaled twice, the plank reaches 4 m from its centre";
}

TEST_F(RaycastTest, CollidersDeepInAHierarchyFollowEveryParentUntilTheyAreMovedOut) {
    GameObject& truck = object("Truck", {0, 0, 0});
    GameObject& bed = object("Bed", {0, 0, 0});
    bed.transform().setParent(&truck.transform(), false);
    object("Lamp", {0, 0, 0}).transform().setParent(&truck.transform(), false); // nothing below it
    BoxCollider& crate = box("Crate", {0, 0, 5});
    // With true the crate keeps its world position, (0, 0, 5), while it goes under the bed.
    crate.transform().setParent(&bed.transform(), true);
    // Each check is the first query of its frame, which sees every move.
    auto hitAt = [&](Vector3 origin) { return world.raycast(origin, {0, 0, 1}, 50.0f).has_value(); };
    ASSERT_TRUE(hitAt({0, 0, 0}));
    step();

    truck.transform().setPosition({3, 0, 0}); // two levels up
    EXPECT_TRUE(hitAt({3, 0, 0}));
    step();
    // The crate is now at (3, 0, -5): x from the truck, z from 5 - 10. A ray starting at z 0 looks
    // away from it.
    bed.transform().setLocalPosition({0, 0, -10}); // one level up, behind the ray's start
    EXPECT_FALSE(hitAt({3, 0, 0}));
    step();

    // Out from under the truck, the crate no longer rides with it.
    crate.transform().setParent(nullptr, true);
    // The crate was released at (3, 0, -5) and must stay there; the ray from z -20 finds it.
    truck.transform().setPosition({-20, 0, 0});
    step();
    EXPECT_TRUE(world.raycast({3, 0, -20}, {0, 0, 1}, 50.0f));
    EXPECT_FALSE(hitAt({-20, 0, 0}));
}

TEST_F(RaycastTest, AColliderRemovedWhileItsMoveWaitsForTheNextFrameLeavesNoTrace) {
    BoxCollider& wall = box("Wall", {0, 0, 5});
    box("Back", {0, 0, 10});
    step(2);
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f)); // the frame's first query
    wall.transform().setPosition({0, 0, 3});                 // at rest until now: waits
    wall.gameObject().setLayer(13);                          // waits for the step
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    // A move and a layer change are both still waiting when their collider goes. The next step
    // must not bring the wall back at z 5 or z 3, where it would hide Back.
    engine.destroy(wall.gameObject());
    step();
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Back");
}

// There is no step in this test: switching a component or an object off or on, and destroying it,
// must each show in the very next query.
TEST_F(RaycastTest, LeavesOutDisabledAndRemovedColliders) {
    BoxCollider& wall = box("Wall", {0, 0, 5});
    box("Back", {0, 0, 10});
    auto nearest = [&] {
        const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
        // A miss yields a name of its own, so a failed check prints "none" and an empty hit is
        // never read.
        return hit ? hit->gameObject->name() : std::string("none");
    };
    EXPECT_EQ(nearest(), "Wall");
    wall.setEnabled(false);
    EXPECT_EQ(nearest(), "Back");
    wall.setEnabled(true);
    EXPECT_EQ(nearest(), "Wall");
    wall.gameObject().setActive(false);
    EXPECT_EQ(nearest(), "Back");
    wall.gameObject().setActive(true);
    EXPECT_EQ(nearest(), "Wall");
    engine.destroy(wall.gameObject());
    EXPECT_EQ(nearest(), "Back");
    // The destroyed wall must give up its body as well, leaving only that of Back.
    EXPECT_EQ(world.bodyCount(), 1u);
}

// Unlike switching a collider off, a new layer is not seen by queries until a step has run, so
// masks go on matching the old layer until then.
TEST_F(RaycastTest, ALayerChangeCountsFromTheNextStep) {
    BoxCollider& target = box("Target", {0, 0, 5});
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, layerBit(13)));
    target.gameObject().setLayer(13);
    step();
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, layerBit(13)));

    // Changed before a query and moved after it: the query sees neither, the step both.
    step(2);
    target.gameObject().setLayer(14);
    // Still found under 13, the old layer. Being the frame's first query, it also makes the move
    // below wait for the step.
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, layerBit(13)));
    target.transform().setPosition({1, 0, 5});
    EXPECT_FALSE(world.raycast({1, 0, 0}, {0, 0, 1}, 50.0f, layerBit(14)));
    step();
    EXPECT_TRUE(world.raycast({1, 0, 0}, {0, 0, 1}, 50.0f, layerBit(14)));
    // At x 1 the box covers x 0.5 to 1.5, so a hit here on any layer would mean that its old place
    // was left behind.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers));
}

// The ray starts at the centre of Room, which reaches to z 2. Neither an immediate hit nor one on
// the far wall from within may be reported, so Outside is the answer.
TEST_F(RaycastTest, ARayStartingInsideAColliderDoesNotMeetIt) {
    box("Room", {0, 0, 0}, {4, 4, 4});
    box("Outside", {0, 0, 10});
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Outside");
}

TEST_F(RaycastTest, BadInputGivesNoHitAndOneWarningPerKind) {
    box("Wall", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float length;
        std::string warning;
    };
    // Seven cases share three kinds of warning, and cases of one kind match by their text. A
    // direction of length 1e-9 counts as zero, since it is too short to give a usable heading.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 50.0f, "zero-length direction"},
        {{0, 0, 0}, {0, 0, 1e-9f}, 50.0f, "zero-length direction"},
        {{0, 0, 0}, {0, 0, 1}, -1.0f, "negative length"},
        {{nan, 0, 0}, {0, 0, 1}, 50.0f, "NaN or infinite"},
        {{0, 0, 0}, {0, nan, 1}, 50.0f, "NaN or infinite"},
        {{0, 0, 0}, {0, 0, 1}, inf, "NaN or infinite"},
        {{0, 0, -inf}, {0, 0, 1}, 50.0f, "NaN or infinite"},
    };
    std::vector<std::string> reported;
    for (const Case& c : cases) {
        // A new capture for each case keeps the count to that case's nine queries.
        ScopedLogCapture log;
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(world.raycast(c.origin, c.direction, c.length)) << c.warning;
            EXPECT_TRUE(world.raycastAll(c.origin, c.direction, c.length).empty()) << c.warning;
            EXPECT_FALSE(world.sphereCast(c.origin, 0.3f, c.direction, c.length)) << c.warning;
            // Moves on to a new frame, so a warning held back only within one frame would show up
            // again and fail the count.
            step();
        }
        // Once per kind of mistake: the first case of a kind logs one warning, the rest none.
        const bool first = std::find(reported.begin(), reported.end(), c.warning) == reported.end();
        EXPECT_EQ(occurrences(log, c.warning), first ? 1 : 0) << c.warning;
        reported.push_back(c.warning);
    }
    // The refused queries must leave the world usable: the wall is still found.
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f)) << "good queries still work";
}

} // namespace
} // namespace platform::testing
