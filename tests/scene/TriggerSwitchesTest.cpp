// The two trigger switches: the climbable ledge switched on by anything, once and for good, and
// the floor lights switched by the player alone, at every entry.

#include "scene/EdgeClimbTriggerActivate.h"
#include "scene/toggleFloorLights.h"
#include "tests/scene/SceneFixture.h"

namespace scene_testing {
namespace {

TEST_F(SceneTest, AnythingEnteringTheLedgeTriggerSwitchesTheLedgeOnForGood) {
    GameObject& ledgeObject = engine.createObject("Ledge");
    ledgeObject.transform().setPosition({0, 3, 0});
    BoxCollider& ledge = ledgeObject.addComponent<BoxCollider>();
    // The ledge starts disabled, so only the trigger can be what enables it.
    ledge.setEnabled(false);
    // The zone is 2 m wide at the origin, reaching from -1 to 1, while the ledge is 3 m up: the
    // collider switched on is not the trigger itself.
    zone("Ledge Trigger").addComponent<EdgeClimbTriggerActivate>().triggerToActivate = &ledge;
    GameObject& zombie = walker("Zombie", "Flesh");
    // Runs a frame with the walker still at x = -5, which shows that the ledge stays off until
    // something enters.
    step();
    EXPECT_FALSE(ledge.enabled());

    walkInto(zombie);
    EXPECT_TRUE(ledge.enabled()) << "no tag test";
    walkOut(zombie);
    EXPECT_TRUE(ledge.enabled()) << "no way back";
}

// One visitor: the name becomes the test's suffix, the tag goes on the walker, and switches tells
// whether the lights should react.
struct FloorCase {
    const char* name;
    const char* tag;
    bool switches;
};

class FloorLights : public SceneTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FloorLights, OnlyThePlayerSwitchesThemAndAtEveryEntry) {
    const FloorCase& c = GetParam();
    GameObject& lit = engine.createObject("Lit Floor");
    lit.setActive(false);
    GameObject& dark = engine.createObject("Dark Floor");
    toggleFloorLights& toggle = zone("Floor Switch").addComponent<toggleFloorLights>();
    toggle.floorToActivate = &lit;
    toggle.floorToDeactivate = &dark;
    GameObject& visitor = walker("Visitor", c.tag);
    step();

    walkInto(visitor);
    EXPECT_EQ(lit.activeSelf(), c.switches);
    // The dark floor starts active, so a visitor who must not switch leaves it active and the lit
    // one inactive.
    EXPECT_EQ(dark.activeSelf(), !c.switches);

    // Switched back by hand: the next entry switches again.
    walkOut(visitor);
    // After the player's first entry this undoes the switch, so the second entry has something to
    // change; for the other visitors it sets what is already there.
    lit.setActive(false);
    dark.setActive(true);
    walkInto(visitor);
    EXPECT_EQ(lit.activeSelf(), c.switches);
    EXPECT_EQ(dark.activeSelf(), !c.switches);
}

// The last row shows that the tag comparison minds the case. Names need to be unique and free of
// spaces to serve as test names.
INSTANTIATE_TEST_SUITE_P(Tags, FloorLights,
                         ::testing::Values(FloorCase{"Player", "Player", true},
                                           FloorCase{"Zombie", "Flesh", false},
                                           FloorCase{"Untagged", "Untagged", false},
                                           FloorCase{"LowerCase", "player", false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace scene_testing
