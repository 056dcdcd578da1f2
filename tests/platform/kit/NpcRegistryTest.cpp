// The NPC Manager's move command: only the followers go, and a level without any ignores it.

#include "platform/kit/NpcRegistry.h"

#include "platform/kit/NpcBrain.h"
#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>

namespace platform::testing {
namespace {

// The registry sits on an object carrying the name that NpcRegistry itself defines. Each test adds
// its own NPCs, so a test that adds none has an empty level.
class NpcRegistryTest : public KitPhysicsTest {
protected:
    NpcRegistry& registry = object(std::string(NpcRegistry::kObjectName), {}).addComponent<NpcRegistry>();

    // Makes an NPC that meets the conditions for following, faction and followOnUse included, and
    // sets following directly instead of sending the command. The tests can then vary one
    // condition at a time.
    NpcBrain& npc(const std::string& name, bool following) {
        NpcBrain& made = object(name, {0, 0, 0}).addComponent<NpcBrain>();
        made.factionNum = 1;
        made.followOnUse = true;
        made.following = following;
        return made;
    }
};

TEST_F(NpcRegistryTest, OnlyFollowersAreSentAndCounted) {
    NpcBrain& follower = npc("Follower", true);
    NpcBrain& idle = npc("Idle", false);
    NpcBrain& switchedOff = npc("SwitchedOff", true);
    // It still has following set, so being disabled is the one thing that keeps it from being sent
    // or counted.
    switchedOff.setEnabled(false);
    step();
    EXPECT_EQ(registry.MoveFolowingNpcs({4, 0, 7}), 1);
    EXPECT_TRUE(follower.hasMoveOrder);
    EXPECT_EQ(follower.moveOrder, (Vector3{4, 0, 7}));
    EXPECT_FALSE(idle.hasMoveOrder);
    EXPECT_FALSE(switchedOff.hasMoveOrder);
}

TEST_F(NpcRegistryTest, ALevelOfZombiesOnlyIgnoresTheCommand) {
    // This brain keeps its default settings and was never told to follow, so the command finds no
    // one and returns zero.
    zombie("Zombie", {2, 0.9f, 0}).gameObject().addComponent<NpcBrain>();
    step();
    EXPECT_EQ(registry.MoveFolowingNpcs({1, 0, 1}), 0);
}

TEST_F(NpcRegistryTest, APointThatIsNotANumberMovesNoOne) {
    NpcBrain& follower = npc("Follower", true);
    step();
    ScopedLogCapture log;
    // The NPC is a valid follower, so the bad point alone is what stops the order. One NaN
    // coordinate is enough to refuse the whole point.
    registry.MoveFolowingNpcs({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    EXPECT_FALSE(follower.hasMoveOrder);
    EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
}

} // namespace
} // namespace platform::testing
