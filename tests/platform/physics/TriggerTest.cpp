// Trigger enters: who is told, how often, and what happens when colliders come and go while
// they overlap a trigger.

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A pickup zone at the origin, 2 m across, with a log of what enters it.
    BoxCollider& zone = makeZone();
    TriggerLog& zoneLog = *zone.gameObject().getComponent<TriggerLog>();

    BoxCollider& makeZone() {
        Engine::BuildScope build(engine);
        BoxCollider& trigger = box("Zone", {0, 0, 0}, {2, 2, 2});
        trigger.isTrigger = true;
        trigger.gameObject().addComponent<TriggerLog>();
        return trigger;
    }

    /// A kinematic capsule walking along X, with a log of its own.
    CapsuleCollider& walker(const std::string& name, Vector3 position) {
        CapsuleCollider& made = capsule(name, position, 0.3f, 1.8f);
        body(made, 70.0f, false, true);
        made.gameObject().addComponent<TriggerLog>();
        return made;
    }

    static std::vector<std::string>& logOf(Collider& collider) {
        return collider.gameObject().getComponent<TriggerLog>()->entered;
    }
};

using Names = std::vector<std::string>;

TEST_F(TriggerTest, AnEntryIsReportedOnceToBothSides) {
    CapsuleCollider& player = walker("Player", {-3, 0, 0});
    auto walkTo = [&](float x) {
        player.transform().setPosition({x, 0, 0});
        step();
    };
    walkTo(-2.0f);
    EXPECT_TRUE(zoneLog.entered.empty()) << "still outside";
    for (float x = -1.0f; x <= 1.0f; x += 0.25f)
        walkTo(x);
    EXPECT_EQ(zoneLog.entered, Names{"Player"});
    EXPECT_EQ(logOf(player), Names{"Zone"});

    walkTo(3.0f);
    walkTo(2.5f);
    EXPECT_EQ(zoneLog.entered, Names{"Player"}) << "leaving is not entering";
    walkTo(0.0f);
    walkTo(0.2f);
    EXPECT_EQ(zoneLog.entered, (Names{"Player", "Player"})) << "a new entry after leaving";
    EXPECT_EQ(logOf(player), (Names{"Zone", "Zone"}));
}

TEST_F(TriggerTest, EveryComponentOfTheTriggersObjectIsTold) {
    TriggerLog& second = zone.gameObject().addComponent<TriggerLog>();
    second.setEnabled(false); // disabled components are told too, so they can switch themselves on
    CapsuleCollider& player = walker("Player", {0, 0, 0});
    step();
    EXPECT_EQ(zoneLog.entered, Names{"Player"});
    EXPECT_EQ(second.entered, Names{"Player"});
    EXPECT_EQ(logOf(player), Names{"Zone"});
}

TEST_F(TriggerTest, ConfirmedContactsNotBoundingBoxes) {
    // Turned 45 degrees, the zone's bounding box reaches past its corners; the walker stands in
    // that box but outside the zone.
    zone.transform().setRotation(Quaternion::angleAxis(45, Vector3::forward()));
    walker("Player", {1.25f, 1.25f, 0});
    step(3);
    EXPECT_TRUE(zoneLog.entered.empty());
}

TEST_F(TriggerTest, ABodyFallingIntoATriggerEntersIt) {
    Rigidbody& falling = body(sphere("Barrel", {0, 5, 0}, 0.4f));
    step(90);
    EXPECT_EQ(zoneLog.entered, Names{"Barrel"});
    EXPECT_LT(falling.transform().position().y, -1.0f) << "a trigger does not hold it up";
}

TEST_F(TriggerTest, ABodyAsleepInsideStaysInsideAndAMovedTriggerFindsSleepers) {
    floor("Floor", 0, {0, -1.5f, 0});
    Rigidbody& barrel = body(sphere("Barrel", {0, -0.6f, 0}, 0.4f));
    Rigidbody& crateOutside = body(box("Crate", {6, -0.5f, 0}));
    step(240);
    ASSERT_TRUE(barrel.isSleeping());
    ASSERT_TRUE(crateOutside.isSleeping());
    EXPECT_EQ(zoneLog.entered, Names{"Barrel"}) << "asleep inside is still inside";

    zone.transform().setPosition({6, 0, 0});
    step(2);
    EXPECT_EQ(zoneLog.entered, (Names{"Barrel", "Crate"}));
}

TEST_F(TriggerTest, StaticCollidersInATriggerReportNothing) {
    // A pickup zone lying on the static floor, and a static wall through it.
    floor("Floor", 0, {0, -1.5f, 0});
    box("Wall", {0, 0, 0}, {0.2f, 3, 3});
    step(5);
    EXPECT_TRUE(zoneLog.entered.empty());
}

TEST_F(TriggerTest, ATriggerOnABodyMeetsStaticColliders) {
    SphereCollider* reach = nullptr;
    {
        Engine::BuildScope build(engine);
        reach = &sphere("Grenade", {5, 0, 0}, 0.5f);
        reach->isTrigger = true;
        reach->gameObject().addComponent<TriggerLog>();
        body(*reach, 0.5f, false, true);
        box("Crate", {5, 0, 0.8f});
    }
    step();
    EXPECT_EQ(logOf(*reach), Names{"Crate"});
}

TEST_F(TriggerTest, TwoTriggersDoNotReportEachOther) {
    BoxCollider& other = box("OtherZone", {0.5f, 0, 0});
    other.isTrigger = true;
    body(other, 1.0f, false, true);
    step(3);
    EXPECT_TRUE(zoneLog.entered.empty());
}

TEST_F(TriggerTest, RemovingAColliderInsideIsSafeAndComingBackIsAnEntry) {
    CapsuleCollider& player = walker("Player", {0, 0, 0});
    step();
    ASSERT_EQ(zoneLog.entered, Names{"Player"});

    player.setEnabled(false);
    step(2);
    player.setEnabled(true);
    step(2);
    EXPECT_EQ(zoneLog.entered, (Names{"Player", "Player"})) << "disabled and enabled again: a new entry";

    engine.destroy(player.gameObject());
    step(3);
    CapsuleCollider& next = walker("Next", {0, 0, 0});
    step();
    EXPECT_EQ(zoneLog.entered, (Names{"Player", "Player", "Next"}));
    EXPECT_EQ(logOf(next), Names{"Zone"});

    // The trigger itself going away while something is inside.
    engine.destroy(zone.gameObject());
    step(2);
    EXPECT_EQ(logOf(next), Names{"Zone"});
}

TEST_F(TriggerTest, HandlersMayRemoveWhatTheyAreToldAbout) {
    // The zone's handler switches the entering walker's collider off at once: the walker's own
    // components then hear nothing of the entry, and nothing dangles.
    class Consumer : public Component {
    public:
        void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
    };
    zone.gameObject().addComponent<Consumer>();
    CapsuleCollider& first = walker("First", {0, 0, 0});
    CapsuleCollider& second = walker("Second", {0, 0.5f, 0});
    step(3);
    EXPECT_EQ(zoneLog.entered, (Names{"First", "Second"}));
    EXPECT_FALSE(first.enabled());
    EXPECT_FALSE(second.enabled());
    EXPECT_TRUE(logOf(first).empty());
}

TEST_F(TriggerTest, IgnoredPairsDoNotReport) {
    CapsuleCollider& player = walker("Player", {-3, 0, 0});
    world.ignoreCollision(player, zone);
    player.transform().setPosition({0, 0, 0});
    step(2);
    EXPECT_TRUE(zoneLog.entered.empty());
    world.ignoreCollision(player, zone, false);
    step();
    EXPECT_EQ(zoneLog.entered, Names{"Player"});
}

TEST_F(TriggerTest, TriggersFollowTheLayerMatrix) {
    zone.gameObject().setLayer(8);
    world.ignoreLayerCollision(8, 0);
    walker("Player", {0, 0, 0});
    step(2);
    EXPECT_TRUE(zoneLog.entered.empty());
}

} // namespace
} // namespace platform::testing
