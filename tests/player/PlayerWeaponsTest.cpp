// The game's part of the weapon inventory: the weapon drawn at level start and the grenade button.

#include "tests/player/LevelFlowFixture.h"

#include <optional>

namespace player_testing {
namespace {

using PlayerWeaponsTest = LevelFlowTest;

// One level start: `saved` is the string stored as the current weapon, `drawn` the inventory index
// expected in hand, and `marked` the loadout button expected in the selected colour. An empty
// `marked` expects no coloured button.
struct SelectionCase {
    const char* name;
    const char* scene;
    const char* saved;
    int drawn;
    std::optional<int> marked;
};

class LevelStartWeapon : public LevelFlow, public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LevelStartWeapon, IsTheSavedOneOrTheSniperRifleInTheSniperLevels) {
    const SelectionCase& c = GetParam();
    // Saved before the scene starts, because the choice is checked right after the start with no
    // further step in between.
    save::write(prefs, save::keys::CurrentWeapon, std::string(c.saved));
    startIn(c.scene);
    EXPECT_EQ(drawnWeapon(), c.drawn);
    EXPECT_EQ(inventory->WeaponIndex, c.drawn);
    // An empty optional equals no int, so with std::nullopt this expects white on each button.
    // With `marked` 4, button 4 must be coloured and the others white.
    for (int i = 0; i < static_cast<int>(loadoutButtons.size()); ++i)
        EXPECT_EQ(loadoutButtons[static_cast<std::size_t>(i)]->getComponent<Image>()->color,
                  c.marked == i ? kSelectedButton : Color::white())
            << "loadout button " << i;
    for (const WeaponBehavior* carried : weapons)
        EXPECT_TRUE(carried->haveWeapon) << "every weapon is carried in a level";
}

// The same "M4" gives index 4 in Level 3 but 5 in Level 7, where the scene overrules the save. An
// empty save still marks button 5 in Level 10, while in Level 3 it draws weapon 1 and marks
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelStartWeapon,
    ::testing::Values(SelectionCase{"Shotgun", "Level 3", "Shotgun", 1, 1},
                      SelectionCase{"Rifle", "Level 3", "M4", 4, 4},
                      SelectionCase{"EmptyKeepsTheShotgun", "Level 3", "", 1, std::nullopt},
                      SelectionCase{"UnknownKeepsTheShotgun", "Level 3", "Laser", 1, std::nullopt},
                      SelectionCase{"CaseMatters", "Level 3", "ak47", 1, std::nullopt},
                      SelectionCase{"Level7", "Level 7", "M4", 5, 5},
                      SelectionCase{"Level8", "Level 8", "M1911", 5, 5},
                      SelectionCase{"Level10", "Level 10", "", 5, 5},
                      SelectionCase{"Level9IsNoSniperLevel", "Level 9", "MP5", 2, 2}),
    CaseName());

TEST_F(PlayerWeaponsTest, GrenadeCounterShowsTheGrenadesAtTheStart) {
    startIn();
    EXPECT_EQ(grenadeCounter->text, "3");
}

TEST_F(PlayerWeaponsTest, GrenadeCounterFollowsTheLoadoutsRefill) {
    startIn();
    weapons[kGrenade]->ammo = 1;
    // The counter falls from 1 to 0 at the press itself: no frame runs before the check.
    inventory->GrenadeFireDownFunc();
    ASSERT_EQ(grenadeCounter->text, "0");
    weapons[kGrenade]->ammo = 0; // the last one thrown
    // Two seconds outlast the grenade chain, whose last step comes at 1.4 s, so the clicks below
    // do not land in the middle of it.
    runFor(2.0);

    ASSERT_TRUE(ui.click("Vault Button"));
    ASSERT_TRUE(ui.click("Vault Play"));
    EXPECT_EQ(weapons[kGrenade]->ammo, 3) << "every weapon is given its ammunition again";
    EXPECT_EQ(grenadeCounter->text, "3");
}

TEST_F(PlayerWeaponsTest, GrenadeButtonDrawsThrowsAndGoesBackToTheChosenWeapon) {
    save::write(prefs, save::keys::CurrentWeapon, std::string("MP5"));
    startIn();
    // The player went to another weapon by other means; the throw still returns to the chosen one.
    inventory->SelectWeapon(4, false, false);
    finishSwitch();
    ASSERT_EQ(drawnWeapon(), 4);

    const float pressed = now();
    inventory->GrenadeFireDownFunc();
    EXPECT_EQ(grenadeCounter->text, "2");
    EXPECT_TRUE(input->fireHold);
    // CurrentWeaponIndex keeps the chosen weapon, 2 for the MP5, while the grenade is drawn. That
    // is the index the chain returns to, not the 4 that was in hand.
    EXPECT_EQ(inventory->CurrentWeaponIndex, 2);
    finishSwitch();
    EXPECT_EQ(drawnWeapon(), kGrenade);

    // As if something had let go: the chain presses again once the grenade is in hand.
    input->fireHold = false;
    // Times count from the press, so the time spent in finishSwitch() is included. After
    // until(0.5f), until(0.7f) runs about 0.2 s more.
    const auto until = [&](float since) { runFor(pressed + since - now()); };
    until(0.5f);
    EXPECT_FALSE(input->fireHold);
    until(0.7f);
    EXPECT_TRUE(input->fireHold) << "pressed again at 0.6 s";
    until(0.9f);
    EXPECT_FALSE(input->fireHold) << "released at 0.8 s";
    until(1.3f);
    EXPECT_EQ(drawnWeapon(), kGrenade);
    until(1.5f);
    finishSwitch();
    EXPECT_EQ(drawnWeapon(), 2) << "back at 1.4 s";
    EXPECT_EQ(inventory->WeaponIndex, 2);
}

TEST_F(PlayerWeaponsTest, GrenadeButtonWithoutGrenadesThrowsNothingAndGoesBackAtOnce) {
    startIn();
    weapons[kGrenade]->ammo = 0;
    grenadeCounter->text = "0";
    // Weapon 4 is put in hand so that going back to weapon 1 shows as a real switch.
    inventory->SelectWeapon(4, false, false);
    finishSwitch();

    inventory->GrenadeFireDownFunc();
    EXPECT_EQ(grenadeCounter->text, "0");
    EXPECT_FALSE(input->fireHold);
    step();
    EXPECT_TRUE(inventory->switching) << "the switch back starts in the same frame";
    finishSwitch();
    EXPECT_EQ(drawnWeapon(), 1);
    // Long enough for the press at 0.6 s and the return at 1.4 s of a normal throw, so a chain
    // started by mistake would show here.
    runFor(2.0);
    EXPECT_EQ(drawnWeapon(), 1);
    EXPECT_FALSE(input->fireHold);
}

TEST_F(PlayerWeaponsTest, GrenadeChainWaitsWhileTimeIsStopped) {
    startIn();
    inventory->GrenadeFireDownFunc();
    engine.time().setTimeScale(0.0f);
    // Three unscaled seconds pass the release time of 0.8 s; the button staying held shows that
    // the chain counts scaled time.
    runFor(3.0);
    EXPECT_TRUE(input->fireHold);
    engine.time().setTimeScale(1.0f);
    // One second at normal speed passes the release at 0.8 s but not the return at 1.4 s.
    runFor(1.0);
    EXPECT_FALSE(input->fireHold);
}

} // namespace
} // namespace player_testing
