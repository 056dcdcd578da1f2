/*
 * Tests how transforms combine through parents: world and local values, turning of points and
 * directions, reparenting, and the list of written transforms handed to a follower. The fixtures
 * build a chain of player, camera and weapon, with the player turned 90 degrees so that a mix-up
 * of local and world axes shows in the numbers. Each test changes one link and checks what the
 * others report.
 */
#include "CoreFixture.h"

namespace platform::testing {
namespace {

// Compares component by component, so Euler angles must be given in the form they read back: 270
// and -90 would not match.
void expectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public EngineTest {
protected:
    // A player turned to face +X, with a camera 1.6 m up and a weapon in front of it.
    Transform& player = engine.createObject("FPS Player").transform();
    // Members are initialised in declaration order, so each parent has to be declared before the
    // child that takes its address.
    Transform& camera = engine.createObject("Main Camera", &player).transform();
    Transform& weapon = engine.createObject("Weapon", &camera).transform();

    void SetUp() override {
        player.setPosition({10, 0, 5});
        // A yaw of 90 turns local +Z to world +X and local +X to world -Z; the expected values in
        // the tests follow from this.
        player.setEulerAngles({0, 90, 0});
        camera.setLocalPosition({0, 1.6f, 0});
        weapon.setLocalPosition({0.2f, -0.2f, 0.5f});
    }
};

TEST_F(TransformTest, WorldPlacementComposesThroughTheParents) {
    expectNear(camera.position(), {10, 1.6f, 5}, "camera");
    // From the camera at (10, 1.6, 5): 0.5 forward adds to x, 0.2 down comes off y, and 0.2 to the
    // right comes off z.
    expectNear(weapon.position(), {10.5f, 1.4f, 4.8f}, "weapon in front, its right is the world's -Z");
    expectNear(weapon.forward(), {1, 0, 0}, "forward");
    expectNear(weapon.right(), {0, 0, -1}, "right");
    expectNear(weapon.up(), {0, 1, 0}, "up");

    camera.setLocalEulerAngles({30, 0, 0}); // look down 30 degrees
    // A positive pitch looks down, giving (cos 30, -sin 30, 0) along the player's heading.
    expectNear(weapon.forward(), {0.8660254f, -0.5f, 0}, "pitched forward");
}

TEST_F(TransformTest, PointsAndDirectionsTurnBetweenLocalAndWorld) {
    const Vector3 local{1, 2, 3};
    expectNear(weapon.inverseTransformPoint(weapon.transformPoint(local)), local, "point round trip");
    expectNear(weapon.inverseTransformDirection(weapon.transformDirection(local)), local,
               "direction round trip");
    expectNear(player.transformDirection({0, 0, 1}), {1, 0, 0}, "direction turns only");
    expectNear(player.transformPoint({0, 0, 1}), {11, 0, 5}, "point also moves");

    player.setLocalScale({2, 2, 2});
    // The parent's scale stretches the child's offset, 1.6 * 2 = 3.2, and the inverse below
    // divides it out again.
    expectNear(camera.position(), {10, 3.2f, 5}, "scaled parent");
    expectNear(player.inverseTransformPoint(camera.position()), {0, 1.6f, 0}, "scaled round trip");
}

TEST_F(TransformTest, SettingWorldValuesUnderATurnedParent) {
    weapon.setPosition({0, 0, 0});
    expectNear(weapon.position(), {0, 0, 0}, "world position set");
    // The parents keep their yaw of 90, so the local rotation has to become -90, which reads back
    // as 270.
    weapon.setRotation(Quaternion::identity());
    expectNear(weapon.forward(), {0, 0, 1}, "world rotation set");
    expectNear(weapon.localEulerAngles(), {0, 270, 0}, "local undoes the parent's turn");
}

TEST_F(TransformTest, EulerAnglesReadBackWithin0To360) {
    const Vector3 inputs[] = {{-10, -90, -45}, {370, 725, 0}, {0, 359.5f, 0}};
    for (const Vector3& input : inputs) {
        player.setEulerAngles(input);
        const Vector3 read = player.eulerAngles();
        for (float angle : {read.x, read.y, read.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // Compares rotations, not numbers, since the angles read need not be those written: 725 is
        // the same turn as 5.
        EXPECT_LT(Quaternion::angle(Quaternion::fromEuler(read), Quaternion::fromEuler(input)), 0.01f);
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
    const Vector3 before = weapon.position();
    weapon.setParent(nullptr);
    expectNear(weapon.position(), before, "world kept when detached");
    expectNear(weapon.forward(), {1, 0, 0}, "rotation kept");
    // The weapon had no parent, so its local values equalled its world ones; with false they are
    // kept as they are and now count from the camera.
    weapon.setParent(&camera, false);
    expectNear(weapon.localPosition(), before, "local kept when asked");

    // The refusal changes nothing: the player stays a root and the chain below it is intact, as
    // the next lines check.
    EXPECT_FALSE(player.setParent(&weapon)) << "an object cannot go under its own descendant";
    EXPECT_EQ(player.parent(), nullptr);
    EXPECT_TRUE(weapon.isChildOf(player));
    EXPECT_EQ(&weapon.root(), &player);
    EXPECT_EQ(player.find("Main Camera/Weapon"), &weapon);
    // A bare name matches direct children only; the weapon is a grandchild and needs the path
    // through the camera.
    EXPECT_EQ(player.find("Weapon"), nullptr);
}

TEST_F(TransformTest, DetachedChildrenKeepTheirWorldPlacement) {
    const Vector3 cameraAt = camera.position();
    player.detachChildren();
    EXPECT_EQ(player.childCount(), 0u);
    EXPECT_EQ(camera.parent(), nullptr);
    expectNear(camera.position(), cameraAt, "camera stays put");
    // Moving the former parent shows that the link is really cut, not just that the position was
    // right at that moment.
    player.setPosition({0, 0, 0});
    expectNear(camera.position(), cameraAt, "and no longer follows");
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    GameObject& holster = engine.createObject("Holster");
    holster.setActive(false);
    weapon.setParent(&holster.transform());
    // The weapon's own active flag was not touched; the state comes from the new parent, so moving
    // back under the camera restores it.
    EXPECT_FALSE(weapon.gameObject().activeInHierarchy());
    weapon.setParent(&camera);
    EXPECT_TRUE(weapon.gameObject().activeInHierarchy());
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    weapon.setParent(nullptr);
    weapon.setPosition({0, 0, 0});
    weapon.lookAt({0, 0, -5});
    expectNear(weapon.forward(), {0, 0, -1}, "looks behind");
    weapon.setPosition({1, 0, 0});
    weapon.rotateAround({0, 0, 0}, Vector3::up(), 90);
    // Turning +X by 90 degrees about up gives -Z, the same sense as the player's yaw.
    expectNear(weapon.position(), {0, 0, -1}, "orbit");
}

} // namespace
} // namespace platform::testing

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// What the follower of transforms (the physics world) is told: each written transform once, and
// only where something at or below it is followed.
class FollowedTransformTest : public TransformTest {
protected:
    std::vector<Transform*> written;

    std::vector<std::string> takeWritten() {
        // Each call replaces the buffer's contents and empties the engine's list. The pointers are
        // turned into names at once, while their objects still exist.
        engine.takeWrittenTransforms(written);
        std::vector<std::string> names;
        for (const Transform* transform : written)
            names.push_back(transform->gameObject().name());
        return names;
    }
};

TEST_F(FollowedTransformTest, WritesAboveAFollowedTransformAreListedOnceAndOthersNotAtAll) {
    Transform& hand = engine.createObject("Hand", &camera).transform(); // beside the weapon
    // A slot other than 0 marks the transform as followed, and the count goes up in every
    // ancestor; setting 0 at the end takes it back.
    weapon.setFollowSlot(7);
    EXPECT_EQ(player.followedInSubtree(), 1u);
    EXPECT_EQ(hand.followedInSubtree(), 0u);
    // Discards the writes made so far, so the next list holds only what follows.
    takeWritten();

    player.setPosition({1, 0, 0});
    player.setEulerAngles({0, 45, 0});
    weapon.setLocalScale({2, 2, 2});
    hand.setLocalPosition({1, 1, 1}); // nothing followed below it
    camera.gameObject().setLayer(3);
    // Listed in order of first write: the player's two writes give one entry. A change of layer
    // counts as a write too, which is how the camera gets in.
    EXPECT_THAT(takeWritten(), ElementsAre("FPS Player", "Weapon", "Main Camera"));
    EXPECT_TRUE(takeWritten().empty()) << "taken means forgotten";

    // Moved out from under the player, the weapon no longer counts there, and a removed object
    // leaves the list.
    weapon.setParent(nullptr);
    EXPECT_EQ(player.followedInSubtree(), 0u);
    // The reparenting is itself a write of the weapon.
    EXPECT_THAT(takeWritten(), ElementsAre("Weapon"));
    player.translate({1, 0, 0});
    weapon.translate({1, 0, 0});
    engine.destroy(weapon.gameObject());
    // The player has nothing followed below it any more, and the weapon was destroyed before its
    // write was taken.
    EXPECT_THAT(takeWritten(), ElementsAre());

    // Followed again under a new parent: the new parent's writes count.
    hand.setFollowSlot(2);
    camera.rotate({0, 10, 0});
    // Hand moves in the world as well, but only the transform actually written is named, so the
    // follower has to look below each entry.
    EXPECT_THAT(takeWritten(), ElementsAre("Main Camera"));
    hand.setFollowSlot(0);
    EXPECT_EQ(player.followedInSubtree(), 0u);
}

} // namespace
} // namespace platform::testing
