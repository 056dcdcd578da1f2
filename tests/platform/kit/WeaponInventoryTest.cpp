/*
 * Checks how the inventory starts up, switches weapons, answers keys and wheel, and carries out
 * the off-hand grenade throw. The fixture builds a player with fake controls and a holder of
 * weapons; the start-up then runs in the first step, so settings are changed between the two. A
 * switch takes time: the weapon in hand is lowered first and the new one is drawn later, so most
 * tests wait with finishSwitch before they look. Each weapon records the inventory's flags at the
 * moment of its draw, because they are cleared again by the time the switch is over.
 */
#include "platform/kit/WeaponInventory.h"

#include "KitFakes.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

/// A weapon that notes how the inventory stood at each of its draws.
class DrawnWeapon : public FakeWeapon {
public:
    struct Draw {
        bool switching, active, offhandActive, quickDraw, playerStarted;
    };
    // One entry per draw, so the size tells how often the weapon was drawn; the start-up's draw
    // counts too.
    std::vector<Draw> draws;

    void InitializeWeapon() override {
        FakeWeapon::InitializeWeapon();
        const auto* inventory = gameObject().getComponentInParent<WeaponInventory>();
        const GameObject* player = engine().find("FPS Player");
        const auto* character = player ? player->getComponent<FakePlayer>() : nullptr;
        // The values follow the order of Draw's fields. A missing inventory or player reads as
        // false. isOffhandThrow has to be copied here, before it is cleared below.
        draws.push_back({inventory && inventory->switching, gameObject().activeSelf(),
                         inventory && inventory->offhandThrowActive, isOffhandThrow,
                         character && character->started()});
        isOffhandThrow = false; // the weapon clears its quick-draw mark as it is drawn
    }
};

class WeaponInventoryTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine};
    FakePlayer* player = nullptr;
    FakeControls* controls = nullptr;
    WeaponInventory* inventory = nullptr;
    std::vector<DrawnWeapon*> weapons;

    /// A player with controls, and a weapons object with one weapon per entry of `carried`.
    template <class Inventory = WeaponInventory>
    Inventory& build(const std::vector<bool>& carried, int grenade = -1) {
        Engine::BuildScope build(engine);
        GameObject& body = engine.createObject("FPS Player");
        player = &body.addComponent<FakePlayer>();
        controls = &body.addComponent<FakeControls>();
        GameObject& holder = engine.createObject("Weapons");
        Inventory& made = holder.addComponent<Inventory>();
        inventory = &made;
        // The default of -1 matches no index, so a test without grenades need not name one.
        inventory->grenadeWeapon = grenade;
        for (std::size_t i = 0; i < carried.size(); ++i) {
            GameObject& object = engine.createObject("Weapon " + std::to_string(i), &holder.transform());
            DrawnWeapon& weapon = object.addComponent<DrawnWeapon>();
            weapon.weaponNumber = static_cast<int>(i);
            weapon.haveWeapon = carried[i];
            // Some ammo for every weapon, the grenade included; a test that wants no grenades sets
            // it to 0.
            weapon.ammo = 5;
            weapons.push_back(&weapon);
            // The place in weaponOrder, the weaponNumber and the place in the test's own list are
            // all the same index, so one number serves for all three. The list only grows, so
            // build once per test.
            inventory->weaponOrder.emplace_back(&object);
        }
        return made;
    }

    bool active(int index) const {
        return weapons[static_cast<std::size_t>(index)]->gameObject().activeSelf();
    }
    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    /// One frame with the press set, then the presses let go.
    void press(const std::function<void(PlayerControlState&)>& set) {
        set(controls->state);
        step();
        // A press left set would be read again on later frames, and the wheel is put back by hand
        // for the same reason.
        controls->releasePresses();
        controls->state.mouseWheel = 0.0f;
    }
    // The extra 0.1 s is six frames of margin, so the draw and the clearing of the flags are both
    // done.
    void finishSwitch() { runFor(inventory->switchTime + 0.1); }
};

TEST_F(WeaponInventoryTest, StartUpDrawsTheFirstWeaponAloneWithoutASwitchRunning) {
    build({true, true, true});
    inventory->firstWeapon = 1;
    step();

    EXPECT_EQ(inventory->currentWeapon, 1);
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(active(1));
    EXPECT_FALSE(active(2));
    EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), weapons[1]);
    EXPECT_EQ(player->weaponInHand, weapons[1]);
    // The typed access gives the same weapon as the plain link, cast to the class asked for.
    EXPECT_EQ(inventory->currentWeaponAs<DrawnWeapon>(), weapons[1]);
    ASSERT_EQ(weapons[1]->draws.size(), 1u);
    EXPECT_TRUE(weapons[1]->draws[0].switching);
    EXPECT_TRUE(weapons[1]->draws[0].playerStarted); // the rig starts before the player; the draw waits
    EXPECT_FALSE(inventory->switching);
    EXPECT_EQ(inventory->totalWeapons, 3);
    EXPECT_EQ(inventory->FPSPlayerComponent.get(), player);
    EXPECT_EQ(inventory->InputComponent.get(), controls);
}

TEST_F(WeaponInventoryTest, SwitchLowersTheWeaponInHandThenDrawsTheNewOneWithSwitchingSet) {
    build({true, true, true});
    step();
    ASSERT_EQ(inventory->currentWeapon, 0);

    // No step follows before the first checks: the lowering begins inside the call itself.
    inventory->SelectWeapon(2, false, false);
    // Lowering: the old weapon is still out, its pull let go, and the inventory is switching.
    EXPECT_TRUE(inventory->switching);
    EXPECT_TRUE(active(0));
    EXPECT_EQ(weapons[0]->pullsCancelled, 1);
    EXPECT_TRUE(weapons[2]->draws.empty());

    finishSwitch();
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(active(2));
    EXPECT_EQ(inventory->currentWeapon, 2);
    EXPECT_EQ(inventory->lastWeapon, 0);
    EXPECT_EQ(player->weaponInHand, weapons[2]);
    ASSERT_EQ(weapons[2]->draws.size(), 1u);
    EXPECT_TRUE(weapons[2]->draws[0].switching);
    EXPECT_TRUE(weapons[2]->draws[0].active);
    EXPECT_FALSE(inventory->switching);
}

TEST_F(WeaponInventoryTest, ANewSelectionDuringASwitchReplacesIt) {
    build({true, true, true});
    step();
    inventory->SelectWeapon(1, false, false);
    step();
    // The switch to weapon 1 is one frame old and still lowering. The new choice takes its place,
    // so weapon 1 never comes out and is never drawn.
    inventory->SelectWeapon(2, false, false);
    finishSwitch();

    EXPECT_EQ(inventory->currentWeapon, 2);
    EXPECT_TRUE(weapons[1]->draws.empty());
    EXPECT_FALSE(active(1));
    EXPECT_TRUE(active(2));
}

TEST_F(WeaponInventoryTest, SelectingTheWeaponInHandDrawsNothingAgain) {
    build({true, true});
    step();
    inventory->SelectWeapon(0, false, false);
    finishSwitch();
    // The one draw is the start-up's. No pull was cancelled either, so the weapon was not even
    // lowered.
    EXPECT_EQ(weapons[0]->draws.size(), 1u);
    EXPECT_EQ(weapons[0]->pullsCancelled, 0);
}

TEST_F(WeaponInventoryTest, UnknownIndexesAreRefusedAndTheWeaponStays) {
    build({true, true});
    step();
    // Adds an empty entry at index 2, so the loop tries an index below the range, one inside it
    // without a weapon, and one past the end.
    inventory->weaponOrder.emplace_back(nullptr);
    for (int index : {-1, 2, 7}) {
        // A fresh capture for each index, so an earlier warning cannot pass for a later one.
        ScopedLogCapture log;
        inventory->SelectWeapon(index, false, false);
        finishSwitch();
        EXPECT_TRUE(log.contains("SelectWeapon", LogLevel::Warning)) << index;
        EXPECT_EQ(inventory->currentWeapon, 0) << index;
        EXPECT_TRUE(active(0)) << index;
        EXPECT_FALSE(inventory->switching) << index;
    }
}

TEST_F(WeaponInventoryTest, GiftMakesEveryWeaponCarriedWithAFullReserve) {
    build({false, true, false, false});
    weapons[0]->maxAmmo = 7;
    weapons[1]->maxAmmo = 90;
    weapons[2]->maxAmmo = 120;
    weapons[2]->ammo = 300; // more than the maximum is not taken away
    weapons[3]->addsToTotalWeaps = false;
    step();

    // Reserves are raised to the maximum but never lowered: 5 becomes 7 and 5 becomes 90, while
    // 300 stays above its 120.
    inventory->GiveAllWeaponsAndAmmo();
    for (DrawnWeapon* weapon : weapons)
        EXPECT_TRUE(weapon->haveWeapon) << weapon->weaponNumber;
    EXPECT_EQ(weapons[0]->ammo, 7);
    EXPECT_EQ(weapons[1]->ammo, 90);
    EXPECT_EQ(weapons[2]->ammo, 300);
    EXPECT_EQ(weapons[3]->ammo, 90);
    // All four are carried now, but weapon 3 does not add to the total.
    EXPECT_EQ(inventory->totalWeapons, 3);
}

TEST_F(WeaponInventoryTest, NumberKeysAndNextPreviousSelectCarriedWeapons) {
    // Weapon 2 is not carried, weapon 4 is not on the cycle.
    build({true, true, false, true, true});
    // Leaves 0, 1 and 3 on the cycle; next and previous pass over 2 and 4, and only 4 can still be
    // reached by its key.
    weapons[4]->cycleSelect = false;
    step();

    struct Case {
        const char* what;
        std::function<void(PlayerControlState&)> input;
        int expected;
    };
    // The cases run in order on one inventory, each starting from the weapon the last one left: 3,
    // 3, 3, 4, 0, 3, 1, 3, 0. Moving or adding a case changes what the later ones should expect.
    const std::vector<Case> cases = {
        {"key 3", [](PlayerControlState& s) { s.selectWeapPress[3] = true; }, 3},
        {"key of a weapon not carried", [](PlayerControlState& s) { s.selectWeapPress[2] = true; }, 3},
        {"key past the last weapon", [](PlayerControlState& s) { s.selectWeapPress[8] = true; }, 3},
        {"key 4 (off the cycle, still drawn by its key)",
         [](PlayerControlState& s) { s.selectWeapPress[4] = true; }, 4},
        {"next from 4 wraps to 0", [](PlayerControlState& s) { s.selectNextPress = true; }, 0},
        {"previous from 0 skips 4", [](PlayerControlState& s) { s.selectPrevPress = true; }, 3},
        {"previous skips the missing 2", [](PlayerControlState& s) { s.selectPrevPress = true; }, 1},
        {"wheel up is next", [](PlayerControlState& s) { s.mouseWheel = 1.0f; }, 3},
        {"key 0", [](PlayerControlState& s) { s.selectWeapPress[0] = true; }, 0},
    };
    for (const Case& c : cases) {
        press(c.input);
        finishSwitch();
        EXPECT_EQ(inventory->currentWeapon, c.expected) << c.what;
        // Exactly one weapon may be out after a switch, so the others are checked as well.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(active(i), i == c.expected) << c.what << ", weapon " << i;
    }
}

TEST_F(WeaponInventoryTest, AnOrderWithoutEmptyHandsDrawsItsFirstWeaponWithKeyOne) {
    build({true, true, true});
    // Shifts the number keys by one: key 1 draws weapon 0, key 2 weapon 1 and key 3 weapon 2.
    inventory->keyOneWeapon = 0;
    step();
    // Starts from weapon 2 so that key 1 has a real change to make.
    inventory->SelectWeapon(2, false, false);
    finishSwitch();

    struct Case {
        int key;
        int expected;
    };
    // Weapon 1 is in hand when the last two keys come. Key 0 has no weapon in this numbering, and
    // key 4 would be index 3, past the end, so both leave it there.
    for (const Case& c : {Case{1, 0}, Case{3, 2}, Case{2, 1}, Case{0, 1}, Case{4, 1}}) {
        press([&](PlayerControlState& s) { s.selectWeapPress[c.key] = true; });
        finishSwitch();
        EXPECT_EQ(inventory->currentWeapon, c.expected) << "key " << c.key;
    }
}

TEST_F(WeaponInventoryTest, NoSelectionWhileTheSwitchRunsOrThePlayerIsDead) {
    build({true, true, true});
    step();
    inventory->SelectWeapon(1, false, false);
    // The key arrives while the switch to weapon 1 still runs and is dropped, not queued. A direct
    // SelectWeapon call at the same moment would replace the switch.
    press([](PlayerControlState& s) { s.selectWeapPress[2] = true; });
    finishSwitch();
    EXPECT_EQ(inventory->currentWeapon, 1);

    // With no hit points left the player counts as dead, and the key is ignored though no switch
    // is running.
    player->hitPoints = 0.0f;
    press([](PlayerControlState& s) { s.selectWeapPress[0] = true; });
    finishSwitch();
    EXPECT_EQ(inventory->currentWeapon, 1);
}

TEST_F(WeaponInventoryTest, NextGrenadeDrawsTheGrenadeWeapon) {
    build({true, true, true}, 2);
    step();
    // This is an ordinary draw of the grenade weapon: displayingGrenade is set only while the
    // switch lasts, and the off-hand throw never starts.
    press([](PlayerControlState& s) { s.selectGrenPress = true; });
    EXPECT_TRUE(inventory->displayingGrenade);
    finishSwitch();
    EXPECT_EQ(inventory->currentWeapon, 2);
    EXPECT_FALSE(inventory->displayingGrenade);
    EXPECT_FALSE(inventory->offhandThrowActive);
}

TEST_F(WeaponInventoryTest, OffhandThrowDrawsTheGrenadeThenReturnsQuicklyOnceItHasLeft) {
    build({true, true, true}, 2);
    step();
    // The throw starts from weapon 1 and not from the first weapon, so coming back to 1 shows that
    // the earlier weapon was remembered.
    inventory->SelectWeapon(1, false, false);
    finishSwitch();

    // A hold lasts over many frames, so it is set on the state directly and not through press,
    // which lets go after one.
    controls->state.grenadeHold = true;
    step();
    EXPECT_TRUE(inventory->offhandThrowActive);
    EXPECT_TRUE(inventory->pullGrenadeState);
    finishSwitch();
    ASSERT_EQ(inventory->currentWeapon, 2);
    ASSERT_EQ(weapons[2]->draws.size(), 1u);
    EXPECT_TRUE(weapons[2]->draws[0].offhandActive); // the grenade comes out without its ready clip

    // Holding on starts no second throw; the weapon marks the throw once the grenade has left.
    finishSwitch();
    EXPECT_EQ(inventory->currentWeapon, 2);
    controls->state.grenadeHold = false;
    // The fake weapon throws nothing, so the test sets the two flags in its place. The return
    // waits for grenadeThrownState.
    inventory->pullGrenadeState = false;
    inventory->grenadeThrownState = true;
    // The return has its own delay before the switch back begins, so both times are added up.
    runFor(inventory->offhandReturnDelay + inventory->switchTime + 0.1);

    EXPECT_EQ(inventory->currentWeapon, 1);
    // The first draw came from the selection at the top, the second is the return. It is marked as
    // a quick draw, and the off-hand throw is already over when it happens.
    ASSERT_EQ(weapons[1]->draws.size(), 2u);
    EXPECT_TRUE(weapons[1]->draws[1].quickDraw);
    EXPECT_FALSE(weapons[1]->draws[1].offhandActive);
    EXPECT_FALSE(inventory->offhandThrowActive);
    EXPECT_FALSE(inventory->grenadeThrownState);
}

TEST_F(WeaponInventoryTest, NoOffhandThrowWithoutGrenades) {
    build({true, true, true}, 2);
    // The grenade weapon is still carried; an empty reserve alone is enough to refuse the throw,
    // however long the key is held.
    weapons[2]->ammo = 0;
    step();
    controls->state.grenadeHold = true;
    step();
    finishSwitch();
    EXPECT_FALSE(inventory->offhandThrowActive);
    EXPECT_EQ(inventory->currentWeapon, 0);
}

/// The game's inventory chooses its own weapon at the end of the start-up.
class ChoosingInventory : public WeaponInventory {
public:
    int readyCalls = 0;
    bool playerKnown = false;

protected:
    void onInventoryReady() override {
        ++readyCalls;
        // Noted inside the hook, to show that the player link is already filled in when a derived
        // inventory makes its choice.
        playerKnown = bool(FPSPlayerComponent);
        // The gift comes before the selection because the test builds this inventory with no
        // weapon carried.
        GiveAllWeaponsAndAmmo();
        SelectWeapon(2, false, false);
    }
};

TEST_F(WeaponInventoryTest, DerivedInventoryChoosesAtTheEndOfTheStartUp) {
    auto& chooser = build<ChoosingInventory>({false, false, false});
    // A single step without finishSwitch is enough: the weapon chosen in the hook is drawn within
    // the start-up and does not wait out a switch.
    step();

    EXPECT_EQ(chooser.readyCalls, 1);
    EXPECT_TRUE(chooser.playerKnown);
    EXPECT_EQ(chooser.currentWeapon, 2);
    EXPECT_TRUE(active(2));
    EXPECT_FALSE(active(0));
    EXPECT_FALSE(active(1));
}

} // namespace
} // namespace platform::testing
