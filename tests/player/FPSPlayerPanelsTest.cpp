// The level's panels and flow: game over and mission complete in time, the won-levels count,
// restart, next and home, pause, the automatic-firing switch, the loadout and the settings panel.

#include "tests/player/LevelFlowFixture.h"
#include "zombies/CharacterDamage.h"

namespace player_testing {
namespace {

using PanelsTest = LevelFlowTest;

// ---- How a level ends ----

TEST_F(PanelsTest, GameOverOpensTwoSecondsAfterDeathAndStopsTime) {
    startIn();
    // Far more damage than needed, so that one hit kills and the wait starts from a known moment.
    player->ApplyDamage(500.0f, nullptr, false);
    const float died = now();
    runFor(1.9);
    EXPECT_FALSE(gameOverPanel->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    runFor(0.2);
    EXPECT_TRUE(gameOverPanel->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    // Game time stops when the panel opens, so now() stays at that moment although 2.1 seconds
    // were run. The difference is therefore the real delay, to within two frames.
    EXPECT_NEAR(now() - died, 2.0f, 2 * kFrame);
    runFor(5.0);
    EXPECT_EQ(timeScale(), 0.0f) << "stays stopped until a button leaves the panel";
}

TEST_F(PanelsTest, LastKillRaisesMissionCompleteThreeSecondsLaterWithPlayGoingOn) {
    // The callback sets the enemy count to 1 for this level, so a single kill brings it to 0 and
    // wins.
    startIn("Level 1", [](FPSPlayer& p) { p.TotalEnemies = 1; });
    CharacterDamage* zombie = nullptr;
    {
        Engine::BuildScope scope(engine);
        GameObject& object = engine.createObject("Zombie");
        object.setTag("Flesh");
        object.setLayer(13);
        zombie = &object.addComponent<CharacterDamage>();
    }
    step();
    // 250 points kill in one hit, and the enemy count drops within the call, before any further
    // frame.
    zombie->ApplyDamage(250.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
    EXPECT_EQ(player->TotalEnemies, 0);
    // 2.9 and then 3.1 seconds enclose the three-second wait from both sides.
    runFor(2.9);
    EXPECT_FALSE(missionCompletePanel->activeSelf());
    runFor(0.2);
    EXPECT_TRUE(missionCompletePanel->activeSelf());
    // Unlike game over, winning does not stop the clock.
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::LevelCompletes), 1) << "level 1 won on a fresh store";
    EXPECT_EQ(player->WinMissions, 1);
}

// The kill is the same in each case; only what happens to the body or the player object afterwards
// differs.
struct WinOutlivesCase {
    const char* name;
    double bodyGoneAfter; // seconds after the kill; below 0: the body stays
    bool playerInactive;
};

class WinOutlives : public LevelFlow, public ::testing::TestWithParam<WinOutlivesCase> {};

TEST_P(WinOutlives, TheLastKillWinsTheLevelWhateverBecomesOfTheBody) {
    const WinOutlivesCase& c = GetParam();
    startIn("Level 1", [](FPSPlayer& p) { p.TotalEnemies = 1; });
    CharacterDamage* zombie = nullptr;
    {
        Engine::BuildScope scope(engine);
        GameObject& object = engine.createObject("Zombie");
        object.setTag("Flesh");
        object.setLayer(13);
        zombie = &object.addComponent<CharacterDamage>();
    }
    step();
    zombie->ApplyDamage(250.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
    // A delay of 0 passes this test and removes the body straight away, which is why "stays" needs
    // a negative number.
    if (c.bodyGoneAfter >= 0.0) engine.destroy(zombie->gameObject(), c.bodyGoneAfter);
    // The wait for the panel must go on even when the object that carries the player is switched
    // off.
    if (c.playerInactive) playerObject->setActive(false);
    runFor(3.1);
    EXPECT_TRUE(missionCompletePanel->activeSelf());
    EXPECT_EQ(save::read(prefs, save::keys::LevelCompletes), 1);
}

// The one-second case removes the body in the middle of the three-second wait, when the win is
// already due but not yet shown.
INSTANTIATE_TEST_SUITE_P(Kill, WinOutlives,
                         ::testing::Values(WinOutlivesCase{"BodyStays", -1.0, false},
                                           WinOutlivesCase{"BodyRemovedAtOnce", 0.0, false},
                                           WinOutlivesCase{"BodyRemovedWithinTheWait", 1.0, false},
                                           WinOutlivesCase{"PlayerObjectInactive", -1.0, true}),
                         CaseName());

// The level played and the stored level number are separate fields because they can differ: "Next"
// moves to another scene without changing the number.
struct WinCase {
    const char* name;
    int stored; // -1: never stored
    int level;  // the level played
    int levelNo;
    int expected;
};

class WonLevels : public LevelFlow, public ::testing::TestWithParam<WinCase> {};

TEST_P(WonLevels, TheLevelPlayedCountsWhenItIsTheNextToCompleteAndNeverPastTwenty) {
    const WinCase& c = GetParam();
    // -1 leaves the key out of the store altogether, which is not the same starting point as a
    // stored 0.
    if (c.stored >= 0) save::write(prefs, save::keys::LevelCompletes, c.stored);
    save::levelNo() = c.levelNo;
    startIn("Level " + std::to_string(c.level));
    // Called directly, so the panel and the count can be checked without a kill or the
    // three-second wait.
    player->MissionCompleteFunc();
    EXPECT_TRUE(missionCompletePanel->activeSelf());
    // The default of -1 tells a missing key from a written 0. In FreshStoreOtherLevel, level 4 is
    // not the next after 0, so the count stays 0 but must still be written.
    EXPECT_EQ(save::read(prefs, save::keys::LevelCompletes, -1), c.expected) << "written also when unchanged";
    EXPECT_EQ(player->WinMissions, c.expected);
    EXPECT_EQ(save::levelNo(), c.levelNo) << "a win leaves the level number";
}

// The scene list holds ten levels; the count's ceiling is reached in the save tests.
INSTANTIATE_TEST_SUITE_P(Rule, WonLevels,
                         ::testing::Values(WinCase{"FreshStoreFirstLevel", -1, 1, 1, 1},
                                           WinCase{"FreshStoreOtherLevel", -1, 4, 4, 0},
                                           WinCase{"AfterAResetTheFirstLevelCountsAgain", 0, 1, 1, 1},
                                           WinCase{"NewestUnlockedLevel", 3, 4, 4, 4},
                                           // Reached by "Next" from level 3: the number says 3.
                                           WinCase{"ReachedByNext", 3, 4, 3, 4},
                                           WinCase{"ReplayedLevel", 3, 3, 3, 3},
                                           WinCase{"LevelPastTheNext", 3, 5, 5, 3}),
                         CaseName());

// ---- Leaving the level ----

struct RestartCase {
    const char* name;
    GameObject* LevelFlow::*openPanel;
    const char* button;
    int level; // the level played, and the level number it was started with
    int levelNoAfter;
};

class Restart : public LevelFlow, public ::testing::TestWithParam<RestartCase> {};

TEST_P(Restart, ReloadsTheLevelAndTakesTheLevelNumberBackOnlyAfterAWinNeverBelowOne) {
    const RestartCase& c = GetParam();
    const std::string scene = "Level " + std::to_string(c.level);
    save::levelNo() = c.level;
    startIn(scene);
    (this->*c.openPanel)->setActive(true);
    engine.time().setTimeScale(0.0f);
    ASSERT_TRUE(ui.click(c.button));
    step();
    EXPECT_EQ(save::levelNo(), c.levelNoAfter);
    EXPECT_EQ(activeScene(), scene);
    EXPECT_EQ(playerInScene(), nullptr) << "the level was built afresh";
    EXPECT_EQ(timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, Restart,
    ::testing::Values(
        RestartCase{"MissionComplete", &LevelFlow::missionCompletePanel, "Mission Restart", 4, 3},
        // The level panel would otherwise load build index 0, the splash.
        RestartCase{"MissionCompleteFirstLevel", &LevelFlow::missionCompletePanel, "Mission Restart", 1, 1},
        RestartCase{"Pause", &LevelFlow::pausePanel, "Pause Restart", 4, 4},
        RestartCase{"GameOver", &LevelFlow::gameOverPanel, "GameOver Restart", 4, 4}),
    CaseName());

TEST_F(PanelsTest, NextLoadsTheFollowingBuildIndexWithoutChangingTheLevelNumber) {
    save::levelNo() = 3;
    startIn("Level 3");
    player->MissionCompleteFunc();
    engine.time().setTimeScale(0.0f);
    ASSERT_TRUE(ui.click("Mission Next"));
    step();
    EXPECT_EQ(activeScene(), "Level 4");
    EXPECT_EQ(save::levelNo(), 3);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PanelsTest, NextAfterTheLastSceneGoesToTheMainMenu) {
    engine.scenes().setBuildList(
        {{"Splash", [](Engine&) {}}, {"Main Menue", [](Engine&) {}}, {"Level 2", [](Engine&) {}}});
    startIn("Level 2");
    player->NextFunc();
    step();
    EXPECT_EQ(activeScene(), "Main Menue");
}

TEST_F(PanelsTest, KitMenuRestartFadesOutAndStopsThePlayerWithTimeRunning) {
    startIn();
    for (SceneFader* fader : live<SceneFader>())
        engine.destroy(fader->gameObject());
    step();
    walker->inputX = 1.0f;
    walker->inputY = -1.0f;
    walker->cancelSprint = false;
    WeaponBehavior& inHand = *inventory->currentWeaponAs<WeaponBehavior>();
    inHand.shooting = true;
    engine.time().setTimeScale(0.0f);

    player->RestartMap();
    EXPECT_TRUE(player->restarting) << "the controls rest through the fade";
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(walker->inputX, 0.0f);
    EXPECT_EQ(walker->inputY, 0.0f);
    EXPECT_TRUE(walker->cancelSprint);
    EXPECT_FALSE(inHand.shooting);
    ASSERT_EQ(live<SceneFader>().size(), 1u);
    EXPECT_EQ(live<SceneFader>()[0]->direction, FadeDirection::Out);
    EXPECT_EQ(live<SceneFader>()[0]->fadeLength, 2.0f);
    EXPECT_EQ(activeScene(), "Level 3") << "the kit's menu loads the level itself";
}

TEST_F(PanelsTest, HomeGoesToTheMainMenuWithTimeRunning) {
    startIn();
    player->GameOverFunc();
    ASSERT_TRUE(ui.click("GameOver Home"));
    step();
    EXPECT_EQ(activeScene(), "Main Menue");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(PanelsTest, NotOwnedPanelSendsThePlayerToTheStoreThroughTheFirstScene) {
    startIn();
    ASSERT_TRUE(ui.click("Vault Button"));
    ASSERT_TRUE(ui.click("NotOwned AK47"));
    EXPECT_TRUE(unEquipedPanel->activeSelf());
    ASSERT_TRUE(ui.click("UnEquiped Back"));
    EXPECT_FALSE(unEquipedPanel->activeSelf());
    ASSERT_TRUE(ui.click("NotOwned AK47"));
    ASSERT_TRUE(ui.click("UnEquiped Store"));
    EXPECT_EQ(save::read(prefs, save::keys::PlaymodeStore), 1);
    EXPECT_EQ(timeScale(), 1.0f);
    step();
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
}

// ---- Pause and settings ----

TEST_F(PanelsTest, PauseStopsTimeBehindItsPanelAndResumeGivesItBack) {
    startIn();
    ASSERT_TRUE(ui.click("Pause Button"));
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    const float paused = now();
    runFor(1.0);
    EXPECT_EQ(now(), paused);
    ASSERT_TRUE(ui.click("Pause Resume"));
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    step();
    EXPECT_EQ(clicks(), 2) << "each button clicks on the effects source";
    EXPECT_EQ(soundsOn(*effects), std::vector<std::string>({"click", "click"}));
}

TEST_F(PanelsTest, SettingsPanelStopsTimeAndItsDefaultsSwitchAutomaticFiringOff) {
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    startIn();
    runFor(1.1);
    ASSERT_TRUE(autoFireToggle->isOn());
    ASSERT_TRUE(ui.click("Setting Button"));
    EXPECT_TRUE(settingPanel->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    ASSERT_TRUE(ui.click("Setting Default"));
    EXPECT_FLOAT_EQ(musicSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(soundSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(sensitivitySlider->value(), 4.0f);
    EXPECT_FALSE(autoFireToggle->isOn());
    EXPECT_FALSE(input->AutomaticFiring);
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool, -1), 0);
    step();
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::MusicValue), 0.8f) << "saved by the open panel";
    ASSERT_TRUE(ui.click("Setting Back"));
    EXPECT_FALSE(settingPanel->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
}

// ---- Automatic firing ----

TEST_F(PanelsTest, SavedAutomaticFiringIsAppliedOneSecondAfterTheStart) {
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    startIn();
    runFor(0.9);
    EXPECT_FALSE(autoFireToggle->isOn());
    EXPECT_TRUE(fireButton->activeSelf());
    runFor(0.2);
    EXPECT_TRUE(autoFireToggle->isOn());
    EXPECT_TRUE(input->AutomaticFiring);
    EXPECT_FALSE(fireButton->activeSelf()) << "the weapon fires by itself";
}

TEST_F(PanelsTest, SavedOffOrMissingAutomaticFiringLeavesTheFireButton) {
    startIn();
    input->AutomaticFiring = true;
    runFor(1.1);
    EXPECT_FALSE(autoFireToggle->isOn());
    EXPECT_FALSE(input->AutomaticFiring);
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool, -1), 0);
}

TEST_F(PanelsTest, WithoutTheSwitchTheSavedSettingStillRulesAndDefaultsTurnItOff) {
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    startIn("Level 3", [](FPSPlayer& p) { p.AutomaticFiringToggle.reset(); });
    runFor(1.1);
    EXPECT_TRUE(input->AutomaticFiring);
    EXPECT_FALSE(fireButton->activeSelf());
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool), 1) << "the saved setting is kept";

    player->DefaultSliderValues();
    EXPECT_FALSE(input->AutomaticFiring);
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool, -1), 0);
}

TEST_F(PanelsTest, AutomaticFiringMakesThePistolAutomaticAndOffDoesNotUndoIt) {
    save::write(prefs, save::keys::CurrentWeapon, std::string("M1911"));
    startIn();
    WeaponBehavior& pistol = *weapons[0];
    pistol.semiAuto = true;
    pistol.burstFire = true;
    pistol.fireModeSelectable = false;
    pistol.burstAndAuto = false;
    pistol.fireRate = 0.5f;
    ASSERT_EQ(player->PlayerWeaponsComponent->currentWeaponAs<WeaponBehavior>(), &pistol);

    ASSERT_TRUE(ui.click("Setting Button")); // the switch is on the settings panel
    ASSERT_TRUE(ui.setToggle("AutoFire Toggle", true));
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool), 1);
    EXPECT_TRUE(input->AutomaticFiring);
    EXPECT_FALSE(fireButton->activeSelf());
    EXPECT_FALSE(pistol.semiAuto);
    EXPECT_FALSE(pistol.burstFire);
    EXPECT_TRUE(pistol.fireModeSelectable);
    EXPECT_TRUE(pistol.burstAndAuto);
    EXPECT_FLOAT_EQ(pistol.fireRate, 0.2f);

    ASSERT_TRUE(ui.setToggle("AutoFire Toggle", false));
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool, -1), 0);
    EXPECT_FALSE(input->AutomaticFiring);
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_FLOAT_EQ(pistol.fireRate, 0.2f) << "the pistol stays automatic until the level is loaded again";
    EXPECT_TRUE(pistol.burstAndAuto);
}

TEST_F(PanelsTest, AutomaticFiringSlowsTheSniperRifleAndLeavesOtherGuns) {
    save::write(prefs, save::keys::CurrentWeapon, std::string("MP5"));
    startIn();
    const float mp5Rate = weapons[2]->fireRate;
    ASSERT_TRUE(ui.click("Setting Button"));
    ASSERT_TRUE(ui.setToggle("AutoFire Toggle", true));
    EXPECT_FLOAT_EQ(weapons[2]->fireRate, mp5Rate);
    ASSERT_TRUE(ui.click("Setting Back"));

    inventory->SelectWeapon(5, false, false);
    finishSwitch();
    ASSERT_EQ(drawnWeapon(), 5);
    ASSERT_TRUE(ui.click("Setting Button"));
    ASSERT_TRUE(ui.setToggle("AutoFire Toggle", false));
    ASSERT_TRUE(ui.setToggle("AutoFire Toggle", true));
    EXPECT_FLOAT_EQ(weapons[5]->fireRate, 1.5f);
}

TEST_F(PanelsTest, APistolDrawnLaterUnderAutomaticFiringFiresOnItsOwnToo) {
    // Under automatic firing the fire button is hidden: a pistol left semi-automatic would
    // shoot once at a zombie under the aim and then never again.
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    save::write(prefs, save::keys::CurrentWeapon, std::string("MP5"));
    startIn();
    WeaponBehavior& pistol = *weapons[0];
    pistol.semiAuto = true;
    inventory->SelectWeapon(0, false, false);
    finishSwitch();
    ASSERT_EQ(drawnWeapon(), 0);
    EXPECT_TRUE(pistol.semiAuto) << "before the saved setting is applied nothing changes";

    runFor(1.1);
    inventory->SelectWeapon(2, false, false);
    finishSwitch();
    pistol.semiAuto = true;
    inventory->SelectWeapon(0, false, false);
    finishSwitch();
    ASSERT_EQ(drawnWeapon(), 0);
    EXPECT_FALSE(pistol.semiAuto);
    EXPECT_FLOAT_EQ(pistol.fireRate, 0.2f);
}

TEST_F(PanelsTest, WithAutomaticFiringOffADrawnPistolStaysAsItIs) {
    save::write(prefs, save::keys::CurrentWeapon, std::string("MP5"));
    startIn();
    runFor(1.1);
    WeaponBehavior& pistol = *weapons[0];
    pistol.semiAuto = true;
    inventory->SelectWeapon(0, false, false);
    finishSwitch();
    ASSERT_EQ(drawnWeapon(), 0);
    EXPECT_TRUE(pistol.semiAuto);
}

// ---- Loadout ----

TEST_F(PanelsTest, LoadoutStopsTimeAndItsChoiceIsDrawnAtOnceAndKept) {
    save::write(prefs, save::keys::CurrentWeapon, std::string("Shotgun"));
    startIn();
    ASSERT_EQ(drawnWeapon(), 1);
    ASSERT_TRUE(ui.click("Vault Button"));
    EXPECT_TRUE(vaultPanel->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);

    ASSERT_TRUE(ui.click("Equip AK47"));
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "AK47");
    for (std::size_t i = 0; i < loadoutButtons.size(); ++i)
        EXPECT_EQ(loadoutButtons[i]->getComponent<Image>()->color, i == 3 ? kSelectedButton : kNormalButton)
            << "button " << i;
    step();
    EXPECT_EQ(drawnWeapon(), 1) << "drawn only when the loadout closes";

    ASSERT_TRUE(ui.click("Vault Play"));
    EXPECT_FALSE(vaultPanel->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    finishSwitch();
    EXPECT_EQ(drawnWeapon(), 3);
    EXPECT_EQ(player->PlayerWeaponsComponent->WeaponIndex, 3);
}

TEST_F(PanelsTest, LoadoutButtonOutsideTheWeaponsChangesNothingSaved) {
    save::write(prefs, save::keys::CurrentWeapon, std::string("MP5"));
    startIn();
    player->EquipedWeaponsFunc(9);
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "MP5");
}

} // namespace
} // namespace player_testing
