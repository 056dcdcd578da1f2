// The NPC brain as the use ray reads it: whether the player stands behind it, its receiver's hit
// points, and the follow command of the player's side.

#include "platform/kit/NpcBrain.h"

#include "tests/platform/kit/KitPhysicsScene.h"

namespace platform::testing {
namespace {

// Members are initialised in the order they are declared, and brain is added to the receiver's
// object, so it has to come after receiver. The player starts 10 m behind the zombie, out of
// reach, until a test moves him.
class NpcBrainTest : public KitPhysicsTest {
protected:
    FakePlayer& hero = player({0, 0.9f, -10});
    FakeZombie& receiver = zombie("Zombie", {0, 0.9f, 0}); // faces +z
    NpcBrain& brain = receiver.gameObject().addComponent<NpcBrain>();
};

TEST_F(NpcBrainTest, ThePlayerIsBehindOnlyCloseAndAtItsBack) {
    struct Case {
        const char* where;
        Vector3 player;
        bool behind;
    };
    // Both distance and direction decide. The spot to the side is sqrt(1 + 4) = 2.24 m away and
    // counts, while 3.5 m straight behind does not. Standing in the NPC gives no direction at all
    // and must come out as not behind.
    const Case cases[] = {
        {"right behind", {0, 0.9f, -1.5f}, true},
        {"behind, a little to the side", {1.0f, 0.9f, -2.0f}, true},
        {"behind, on a crate above it", {0, 2.5f, -1.0f}, true},
        {"behind but too far", {0, 0.9f, -3.5f}, false},
        {"beside", {1.5f, 0.9f, 0}, false},
        {"in front", {0, 0.9f, 1.5f}, false},
        {"standing in it", {0, 0.9f, 0}, false},
    };
    for (const Case& c : cases) {
        hero.transform().setPosition(c.player);
        step();
        EXPECT_EQ(brain.playerIsBehind, c.behind) << c.where;
    }
    // After the half turn, the spot that was in front in the table above lies at its back, so the
    // test follows the NPC's facing and not the world axes.
    receiver.transform().setRotation(Quaternion::angleAxis(180.0f, Vector3::up()));
    hero.transform().setPosition({0, 0.9f, 1.5f});
    step();
    EXPECT_TRUE(brain.playerIsBehind) << "turned round, its back is to +z";
}

TEST_F(NpcBrainTest, WithoutAPlayerNoOneIsBehind) {
    hero.transform().setPosition({0, 0.9f, -1.5f});
    step();
    ASSERT_TRUE(brain.playerIsBehind);
    // The flag was true a step ago, so it has to be cleared when the player is gone and not merely
    // left alone.
    hero.gameObject().setActive(false);
    step();
    EXPECT_FALSE(brain.playerIsBehind);
}

TEST_F(NpcBrainTest, ItsHitPointsAreItsReceivers) {
    EXPECT_FLOAT_EQ(brain.hitPoints(), 100.0f);
    receiver.hitPoints = 0.0f;
    EXPECT_FLOAT_EQ(brain.hitPoints(), 0.0f);
    // A brain on an object with no receiver reports zero hit points and a null receiver, so
    // callers have to expect null there.
    NpcBrain& alone = object("Signpost", {5, 0, 0}).addComponent<NpcBrain>();
    EXPECT_FLOAT_EQ(alone.hitPoints(), 0.0f);
    EXPECT_EQ(alone.receiver(), nullptr);
}

TEST_F(NpcBrainTest, OnlyAnEnabledFollowerOfThePlayersSideTakesCommands) {
    struct Case {
        const char* who;
        int faction;
        bool followOnUse, enabled;
        bool follows;
    };
    const Case cases[] = {
        {"a friend", 1, true, true, true},
        {"a zombie", 2, true, true, false},
        {"a friend who does not follow", 1, false, true, false},
        {"a friend switched off", 1, true, false, false},
    };
    for (const Case& c : cases) {
        // The command toggles, so each case has to start from not following; otherwise the result
        // would depend on the case before it.
        brain.following = false;
        brain.factionNum = c.faction;
        brain.followOnUse = c.followOnUse;
        brain.setEnabled(c.enabled);
        receiver.gameObject().sendMessage("CommandNPC");
        EXPECT_EQ(brain.following, c.follows) << c.who;
    }
    brain.setEnabled(true);
    brain.factionNum = 1;
    brain.followOnUse = true;
    brain.following = true;
    // Given by hand to show that the command which ends the following also drops a pending move
    // order.
    brain.hasMoveOrder = true;
    brain.CommandNPC();
    EXPECT_FALSE(brain.following) << "a second command stops following";
    EXPECT_FALSE(brain.hasMoveOrder);
}

} // namespace
} // namespace platform::testing
