// How the rig finds the player, the controls, the weapons holder and the weapon in hand.

#include "platform/kit/RigLinks.h"

#include "tests/platform/kit/RigFixture.h"

namespace platform::testing {
namespace {

using RigLinksTest = RigTest;

// Only the holder is handed over; the player, the controls and the weapon are all found from that
// one resolve. Later changes to the controls or the holder show without resolving again.
TEST_F(RigLinksTest, FindsThePlayerTheControlsAndTheWeaponInHand) {
    standingRig();
    RigLinks links;
    links.resolve(*holder);
    EXPECT_EQ(links.playerObject(), player);
    EXPECT_EQ(links.player(), fakePlayer);
    EXPECT_EQ(links.weaponsHolder(), holder);
    EXPECT_EQ(links.weaponInHand(), weapon);
    EXPECT_TRUE(links.hasControls());
    controls->state.moveY = 0.5f;
    EXPECT_EQ(links.controls().moveY, 0.5f);
    fakePlayer->zoomed = true;
    EXPECT_TRUE(links.playerZoomed());

    holder->setActive(false);
    EXPECT_EQ(links.weaponInHand(), nullptr) << "a lowered holder holds nothing";
    holder->setActive(true);

    // The knife lies outside the holder, so only the override can put it in hand. Clearing the
    // override with null goes back to the holder's own weapon.
    GameObject& other = engine.createObject("Knife");
    FakeWeapon& knife = other.addComponent<FakeWeapon>();
    links.setWeaponOverride(&knife);
    EXPECT_EQ(links.weaponInHand(), &knife);
    links.setWeaponOverride(nullptr);
    EXPECT_EQ(links.weaponInHand(), weapon);
}

TEST_F(RigLinksTest, TheWeaponInHandFollowsEverySwitchOfTheHolder) {
    standingRig();
    RigLinks links;
    links.resolve(*holder);
    GameObject& rifleObject = engine.createObject("AK47", &holder->transform());
    FakeWeapon& rifle = rifleObject.addComponent<FakeWeapon>();
    // Switched off, so the pistol is the one active weapon when the switching begins.
    rifleObject.setActive(false);
    ASSERT_EQ(links.weaponInHand(), weapon);

    // Each step changes the holder as the inventory does, then asks as a frame would.
    weapon->gameObject().setActive(false);
    EXPECT_EQ(links.weaponInHand(), nullptr) << "empty hands between two weapons";
    rifleObject.setActive(true);
    EXPECT_EQ(links.weaponInHand(), &rifle);
    step();
    EXPECT_EQ(links.weaponInHand(), &rifle) << "asked again, nothing changed";
    // Both weapons are active now; the pistol was put in the holder before the rifle, and it wins.
    weapon->gameObject().setActive(true);
    EXPECT_EQ(links.weaponInHand(), weapon) << "half way through a switch the first one reads";
    // This switches off the component, not its object, and it is the object's active state that
    // decides what is in hand.
    weapon->setEnabled(false);
    EXPECT_EQ(links.weaponInHand(), weapon) << "a switched-off weapon is still the one in hand";
    // No step follows, so a destroyed weapon must drop out of the answer at once.
    engine.destroy(weapon->gameObject());
    EXPECT_EQ(links.weaponInHand(), &rifle);
    rifleObject.transform().setParent(nullptr);
    EXPECT_EQ(links.weaponInHand(), nullptr) << "dropped out of the holder";
}

TEST_F(RigLinksTest, MissingPartsReadAsAbsent) {
    standingRig();
    RigLinks links;
    links.resolve(*holder);
    // Only the two components go; the player object stays. Asked for controls that are gone, the
    // links give a state with nothing held, so callers can read it without a check first.
    engine.destroy(*controls);
    engine.destroy(*fakePlayer);
    step();
    EXPECT_FALSE(links.hasControls());
    EXPECT_FALSE(links.controls().sprintHold);
    EXPECT_EQ(links.player(), nullptr);
    EXPECT_FALSE(links.playerZoomed());

    // The rig keeps standing without them.
    step(10);
    EXPECT_TRUE(movement->grounded);
}

} // namespace
} // namespace platform::testing
