// Sphere and capsule sweeps, overlaps and capsule checks: the melee swings, grenade blasts and
// the character controller's probes.

#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::testing {
namespace {

using SweepTest = PhysicsTest;

// The pole's side stands 0.2 m from the line x = 0: out of reach for a ray or a 0.15 m sphere,
// within reach of a 0.3 m one.
TEST_F(SweepTest, ASphereSweepFindsWhatAThinRayMisses) {
    // A thin pole beside the line of the swing: its near face is at z = 4.95, x from 0.2 to 0.3.
    box("Pole", {0.25f, 0, 5}, {0.1f, 4, 0.1f});

    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    const auto hit = world.sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Pole");
    // The sphere first touches the pole's edge (0.2, z 4.95): 0.3 = hypot(0.2, 4.95 - z).
    EXPECT_NEAR(hit->distance, 4.95f - std::sqrt(0.3f * 0.3f - 0.2f * 0.2f), 0.01f);
    // The pole's edge is vertical, so the contact may lie at any height along it; y is compared
    // with itself to leave that open.
    EXPECT_TRUE(approxEqual(hit->point, {0.2f, hit->point.y, 4.95f}, 0.01f));
    EXPECT_NEAR(hit->normal.magnitude(), 1.0f, 1e-4f);
    EXPECT_LT(hit->normal.z, 0.0f) << "the normal faces the sweep";

    // The touch comes at 4.95 - sqrt(0.05) = 4.73 m, past the 4.5 m allowed here.
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 4.5f)) << "too short to reach";
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.15f, {0, 0, 1}, 10.0f)) << "too thin to reach";
}

// The crate spans z 0 to 1, so the shapes at the origin already overlap it. That overlap must win
// whichever way the sweep goes, even straight out of the crate.
TEST_F(SweepTest, ASweepStartingInsideAColliderHitsItAtDistanceZero) {
    BoxCollider& crate = box("Crate", {0, 0, 0.5f});
    box("Wall", {0, 0, 10});
    struct Case {
        Vector3 direction;
        const char* why;
    };
    for (const Case& c : {Case{{0, 0, 1}, "moving on through it"}, Case{{0, 0, -1}, "moving out of it"},
                          Case{{1, 0, 0}, "moving across it"}}) {
        const auto hit = world.sphereCast({0, 0, 0}, 0.3f, c.direction, 20.0f);
        ASSERT_TRUE(hit) << c.why;
        EXPECT_EQ(hit->collider, &crate) << c.why;
        EXPECT_EQ(hit->distance, 0.0f) << c.why;
        EXPECT_NEAR(hit->normal.magnitude(), 1.0f, 1e-4f) << c.why;
    }
    const auto capsuleHit = world.capsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f, {0, 0, -1}, 20.0f);
    ASSERT_TRUE(capsuleHit);
    EXPECT_EQ(capsuleHit->collider, &crate);
    EXPECT_EQ(capsuleHit->distance, 0.0f);
    // Masks and the trigger option count for the overlap at the start too.
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.3f, {0, 0, -1}, 20.0f, ~layerBit(0)));
    crate.isTrigger = true;
    crate.setEnabled(false);
    crate.setEnabled(true);
    // With the crate now a trigger and triggers ignored, the overlap at the start no longer counts
    // and the same forward sweep goes on to the wall.
    const auto pastTrigger =
        world.sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 20.0f, kAllLayers, TriggerHits::Ignore);
    ASSERT_TRUE(pastTrigger);
    EXPECT_EQ(pastTrigger->gameObject->name(), "Wall");
}

// The kerb's near face is at z = 4.5 and the beam's at 7.5, with a gap in height between 0.4 and
// 1.65 m. The cap centres decide which of the two the capsule meets.
TEST_F(SweepTest, ACapsuleSweepMeetsWhatIsInTheWayOfAnyPartOfIt) {
    // A standing character: caps at 0.5 and 1.5 m, radius 0.3, so 0.2 to 1.8 m tall.
    box("Kerb", {0, 0.25f, 5}, {2, 0.3f, 1}); // 0.1 to 0.4 m high
    box("Beam", {0, 1.75f, 8}, {2, 0.2f, 1}); // 1.65 to 1.85 m high

    EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 0, 1}, 20.0f)) << "nothing at chest height";
    const auto kerb = world.capsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.3f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(kerb);
    EXPECT_EQ(kerb->gameObject->name(), "Kerb");
    // Raising the lower cap centre to 0.8 m puts the foot at 0.5 m, over the 0.4 m kerb, while the
    // top at 1.8 m still reaches the beam.
    const auto lifted = world.capsuleCast({0, 0.8f, 0}, {0, 1.5f, 0}, 0.3f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->gameObject->name(), "Beam");
    // The top cap (centre 1.5 m) meets the beam's lower edge where it is sqrt(0.3² - 0.15²) wide.
    EXPECT_NEAR(lifted->distance, 7.5f - std::sqrt(0.09f - 0.0225f), 0.01f);
    EXPECT_FALSE(world.capsuleCast({0, 0.8f, 0}, {0, 1.2f, 0}, 0.3f, {0, 0, 1}, 20.0f)) << "ducked under it";
    // Lying along the sweep's direction, the capsule reaches the kerb sooner.
    const auto lying = world.capsuleCast({0, 0.3f, 0}, {0, 0.3f, 1}, 0.3f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(lying);
    // The front tip starts at z = 1 + 0.3 = 1.3 and, at a height of 0.3 m, meets the kerb's face
    // squarely after 3.2 m.
    EXPECT_NEAR(lying->distance, 4.5f - 1.3f, 0.01f);
}

// Nearest points from the origin: Near 0.5 m, Pickup 1.0, Middle 1.5 and Far 2.5. Pickup must be
// found with radius 1.0, so touching counts as overlap.
TEST_F(SweepTest, OverlapSphereFindsEveryColliderInReach) {
    sphere("Near", {1, 0, 0}, 0.5f);
    sphere("Middle", {0, 0, 2}, 0.5f, 13);
    sphere("Far", {0, 3, 0}, 0.5f);
    box("Pickup", {-1.5f, 0, 0}).isTrigger = true;

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> seen;
        for (Collider* collider : colliders)
            seen.push_back(collider->gameObject().name());
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 1.0f)), (Names{"Near", "Pickup"}));
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 2.6f)), (Names{"Far", "Middle", "Near", "Pickup"}));
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 2.6f, layerBit(13))), (Names{"Middle"}));
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 2.6f, kAllLayers, TriggerHits::Ignore)),
              (Names{"Far", "Middle", "Near"}));
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 0.4f)), Names{});
    EXPECT_EQ(names(world.overlapSphere({1, 0, 0}, 0.0f)), (Names{"Near"})) << "a point inside counts";
}

// Two colliders share one body, and the query must return the colliders touched, not one answer
// for the body. The head spans 1.7 to 2.3 m; the sphere at 2.5 m reaches down to 2.2 m.
TEST_F(SweepTest, OverlapSphereNamesEachColliderOfACompoundBody) {
    Collider* legs = nullptr;
    Collider* head = nullptr;
    {
        Engine::BuildScope build(engine);
        GameObject& zombie = object("Zombie", {0, 0, 0}, 13);
        legs = &zombie.addComponent<CapsuleCollider>();
        auto& headSphere = zombie.addComponent<SphereCollider>();
        headSphere.center = {0, 2, 0};
        headSphere.radius = 0.3f;
        head = &headSphere;
        zombie.addComponent<Rigidbody>().isKinematic = true;
    }
    EXPECT_EQ(world.overlapSphere({0, 2.5f, 0}, 0.3f), (std::vector<Collider*>{head}));
    EXPECT_EQ(world.overlapSphere({0.6f, 0, 0}, 0.2f), (std::vector<Collider*>{legs}));
    EXPECT_EQ(world.overlapSphere({0, 1.5f, 0}, 2.0f).size(), 2u);
}

// True means blocked. The wall's near face is at z = 1.9: a capsule of radius 0.4 at z = 0 stays
// clear of it, while one at z = 1.6 reaches 2.0.
TEST_F(SweepTest, CheckCapsuleTellsWhetherTheSpaceIsFree) {
    box("Wall", {0, 1, 2}, {4, 2, 0.2f});
    box("Ghost", {0, 1, -2}, {4, 2, 0.2f}, kIgnoreRaycastLayer);
    EXPECT_FALSE(world.checkCapsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.4f));
    EXPECT_TRUE(world.checkCapsule({0, 0.5f, 1.6f}, {0, 1.5f, 1.6f}, 0.4f));
    // The ghost mirrors the wall on a layer the default mask leaves out, so it blocks once
    // kAllLayers is passed.
    EXPECT_FALSE(world.checkCapsule({0, 0.5f, -1.6f}, {0, 1.5f, -1.6f}, 0.4f)) << "default mask";
    EXPECT_TRUE(world.checkCapsule({0, 0.5f, -1.6f}, {0, 1.5f, -1.6f}, 0.4f, kAllLayers));
    EXPECT_TRUE(world.checkCapsule({0, 0.5f, 1.6f}, {0, 0.5f, 1.6f}, 0.4f)) << "both points alike: a sphere";
}

// A refused query answers like a miss, with false or an empty list, even for shapes placed in the
// middle of the wall at z = 2.
TEST_F(SweepTest, BadRadiiAndPointsAreRefused) {
    box("Wall", {0, 0, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ScopedLogCapture log;
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, -0.3f, {0, 0, 1}, 10.0f));
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, nan, {0, 0, 1}, 10.0f));
    EXPECT_FALSE(world.capsuleCast({0, 0, 0}, {0, nan, 0}, 0.3f, {0, 0, 1}, 10.0f));
    EXPECT_TRUE(world.overlapSphere({0, 0, 2}, -1.0f).empty());
    EXPECT_FALSE(world.checkCapsule({0, 0, 2}, {0, 1, 2}, -0.5f));
    // Three calls pass a negative radius and two pass a NaN, yet each complaint is logged once.
    EXPECT_EQ(occurrences(log, "negative radius"), 1);
    EXPECT_EQ(occurrences(log, "NaN or infinite"), 1);
    // A sphere of radius 0 is a ray.
    const auto ray = world.sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->distance, 1.5f, 2e-3f);
}

} // namespace
} // namespace platform::testing
