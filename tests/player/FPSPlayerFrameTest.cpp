/*
 * Checks what the player does frame by frame: the saved countdown, the live settings sliders, menu
 * and pause keys, bullet time and zoom. A test starts the level, changes input, sliders or fields,
 * advances the engine by frames or seconds, then reads the player and the components around it.
 * The engine's time scale is the state most of these features share, so pause, kit menu and bullet
 * time are also tested on top of each other. The zoom tests drive one held button through hold and
 * release helpers.
 */
#include "tests/player/PlayerFixture.h"

namespace player_testing {
namespace {

class FrameTest : public PlayerTest {
protected:
    /// Frames until bullet time has settled on its slow speed.
    void settleSlow() {
        // The exact float comparison works because the slowdown ends on bulletTimeSpeed itself.
        // The limit of 200 frames lets a test fail on its next check instead of looping forever if
        // that speed is never reached.
        for (int i = 0; i < 200 && timeScale() != player->bulletTimeSpeed; ++i)
            step();
    }
};

// ---- Countdown and live settings ----

TEST_F(FrameTest, RewardedVideoCountdownRunsOnGameTimeAndIsSavedEveryFrame) {
    // Written before start(), because the player takes its countdown from the store when the level
    // starts.
    save::write(prefs, save::keys::DelayTime, 10.0f);
    start();
    step(49);
    EXPECT_NEAR(player->delayInVideoNetworkRewarded, 9.0f, 1e-4f);
    EXPECT_EQ(save::read(prefs, save::keys::DelayTime), player->delayInVideoNetworkRewarded);
    // With the time scale at 0 a frame adds no game time, so ten more frames must leave the value
    // exactly equal, not merely near.
    engine.time().setTimeScale(0.0f);
    const float frozen = player->delayInVideoNetworkRewarded;
    step(10);
    EXPECT_EQ(player->delayInVideoNetworkRewarded, frozen);
}

TEST_F(FrameTest, OpenSettingsPanelAppliesAndSavesTheSlidersLive) {
    start();
    musicSlider->setValue(0.25f);
    soundSlider->setValue(0.4f);
    sensitivitySlider->setValue(6.0f);
    step();
    EXPECT_NE(music->volume, 0.25f); // panel closed: nothing applied
    // The default of -1 lets a key that was never written pass as well as one holding another
    // volume.
    EXPECT_FALSE(prefs.getFloat("MusicValue", -1.0f) == 0.25f);

    settingPanel->setActive(true);
    step();
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    EXPECT_FLOAT_EQ(weaponSound->volume, 0.4f);
    EXPECT_FLOAT_EQ(effects->volume, 0.4f);
    EXPECT_FLOAT_EQ(look->sensitivity, 6.0f);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::MusicValue), 0.25f);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::SoundValue), 0.4f);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::GameSensitivityFinal), 6.0f);

    // A weapon sound added while the panel is open follows too.
    AudioSource& late = weaponsObject->addComponent<AudioSource>();
    // Keeps the new source from starting to play by itself; only its volume matters here.
    late.playOnAwake = false;
    step();
    EXPECT_FLOAT_EQ(late.volume, 0.4f);
}

// ---- Menu and pause keys ----

TEST_F(FrameTest, PauseKeyStopsTimeAndGivesBackTheBulletTimeSpeed) {
    start();
    press(&InputControl::bulletTimePress);
    // Pausing is tested from a settled 0.35, so the speed given back can be told apart from both 0
    // and the normal 1.
    settleSlow();
    ASSERT_FLOAT_EQ(timeScale(), 0.35f);

    press(&InputControl::pausePress);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(player->paused);
    step(20);
    EXPECT_EQ(timeScale(), 0.0f);

    press(&InputControl::pausePress);
    EXPECT_FALSE(player->paused);
    // Back at the slow speed, and bullet time goes on from there.
    EXPECT_FLOAT_EQ(timeScale(), 0.35f);
    // Switching bullet time off after the pause must let the scale climb again, which shows that
    // the pause did not leave it stuck.
    press(&InputControl::bulletTimePress);
    step();
    EXPECT_GT(timeScale(), 0.35f);
}

TEST_F(FrameTest, KitMenuStopsTimeAndRestoresIt) {
    start();
    press(&InputControl::menuPress);
    EXPECT_TRUE(player->menuDisplayed);
    EXPECT_TRUE(kitMenu->enabled());
    EXPECT_EQ(timeScale(), 0.0f);
    // menuTime holds the time scale from before the menu opened, and closing the menu puts it
    // back.
    EXPECT_EQ(player->menuTime, 1.0f);

    // The pause key does nothing while the menu is up.
    press(&InputControl::pausePress);
    EXPECT_FALSE(player->paused);
    EXPECT_EQ(timeScale(), 0.0f);

    press(&InputControl::menuPress);
    EXPECT_FALSE(player->menuDisplayed);
    EXPECT_FALSE(kitMenu->enabled());
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(FrameTest, KitMenuOverThePauseKeepsTimeStoppedAndClosesToTheLastMenuTime) {
    start();
    press(&InputControl::pausePress);
    // Opening the menu over a pause does not store the paused scale and ends the paused state, so
    // closing it falls back on whatever menuTime held before.
    press(&InputControl::menuPress);
    EXPECT_TRUE(player->menuDisplayed);
    EXPECT_EQ(timeScale(), 0.0f);
    // The menu was never opened during play: its saved time scale is still 0.
    press(&InputControl::menuPress);
    EXPECT_FALSE(player->paused);
    EXPECT_EQ(timeScale(), 0.0f);

    // A menu opened during slow motion remembers that speed...
    engine.time().setTimeScale(0.35f);
    press(&InputControl::menuPress);
    press(&InputControl::menuPress);
    EXPECT_FLOAT_EQ(timeScale(), 0.35f);
    // ...and over a pause it keeps time stopped, then closes to that speed.
    press(&InputControl::pausePress);
    press(&InputControl::menuPress);
    EXPECT_EQ(timeScale(), 0.0f);
    press(&InputControl::menuPress);
    EXPECT_FALSE(player->paused);
    EXPECT_FLOAT_EQ(timeScale(), 0.35f);
}

// ---- Bullet time ----

TEST_F(FrameTest, BulletTimeButtonSlowsTheWorldSpeedsThePlayerAndComesBack) {
    start();
    press(&InputControl::bulletTimePress);
    EXPECT_TRUE(player->bulletTimeActive);
    EXPECT_EQ(walker->moveSpeedMult, 2.0f);
    EXPECT_EQ(timesPlayed("enterBulletTime"), 1);
    EXPECT_LT(timeScale(), 1.0f);

    // Well under a second of real time to reach the slow speed.
    step(40);
    EXPECT_FLOAT_EQ(timeScale(), 0.35f);
    // Physics steps shrink with the time scale, so there are as many per real second as before: an
    // initial 0.02 would become 0.007.
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), player->initialFixedTime * 0.35f);
    step();
    EXPECT_FLOAT_EQ(painSource->pitch, 0.35f);
    EXPECT_FLOAT_EQ(hitmarkSource->pitch, 0.35f);
    // Still one after some forty frames: the sound belongs to the switch, not to each frame spent
    // in bullet time.
    EXPECT_EQ(timesPlayed("enterBulletTime"), 1);

    press(&InputControl::bulletTimePress);
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_EQ(walker->moveSpeedMult, 1.0f);
    EXPECT_EQ(timesPlayed("exitBulletTime"), 1);
    step(60);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), player->initialFixedTime);
}

TEST_F(FrameTest, NearlyFullSpeedSnapsToExactlyOne) {
    start();
    // 0.97 is close enough to be set to 1 in one frame, while 0.9 below only moves part of the
    // way.
    engine.time().setTimeScale(0.97f);
    step();
    EXPECT_EQ(timeScale(), 1.0f);
    engine.time().setTimeScale(0.9f);
    step();
    EXPECT_GT(timeScale(), 0.9f);
    EXPECT_LT(timeScale(), 1.0f);
}

TEST_F(FrameTest, RestartingOrDisallowedBulletTimeLeavesTheTimeScaleAlone) {
    start();
    player->restarting = true;
    // Without the restarting flag the scale would climb from 0.5 towards 1 during these frames.
    engine.time().setTimeScale(0.5f);
    step(5);
    EXPECT_EQ(timeScale(), 0.5f);
    player->restarting = false;
    player->allowBulletTime = false;
    press(&InputControl::bulletTimePress);
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_EQ(timeScale(), 0.5f);
}

TEST_F(FrameTest, TimedBulletTimeEndsAfterItsDurationAndKeepsNormalMovement) {
    start();
    player->ActivateBulletTime(3.0f);
    EXPECT_TRUE(player->bulletTimeActive);
    const double began = engine.time().time();
    // The duration is measured in game time, so three seconds at 0.35 speed take more than eight
    // real ones. The second condition ends the loop if bullet time never stops.
    while (player->bulletTimeActive && engine.time().time() < began + 10.0)
        step();
    const double lasted = engine.time().time() - began;
    EXPECT_GT(lasted, 3.0);
    EXPECT_LE(lasted, 3.1 + kFrame);
    EXPECT_EQ(walker->moveSpeedMult, 1.0f);
}

TEST_F(FrameTest, TimedBulletTimeWhileAlreadyOnChangesNothing) {
    start();
    press(&InputControl::bulletTimePress);
    player->ActivateBulletTime(0.5f);
    // Runs for 3 seconds of real time, about 1.05 of game time at 0.35 speed, so a timer of 0.5
    // would have run out by now.
    runFor(3.0);
    EXPECT_TRUE(player->bulletTimeActive);
}

// ---- Zoom ----

class ZoomTest : public FrameTest {
protected:
    void startWithMode(ZoomMode mode) {
        start();
        aim->zoomMode = mode;
    }
    // The button stays down after this returns, so a second hold without a release in between
    // continues the same press.
    void hold(double seconds) {
        input->zoomHold = true;
        runFor(seconds);
    }
    void release(double seconds = 0.1) {
        input->zoomHold = false;
        runFor(seconds);
    }
};

TEST_F(ZoomTest, HoldModeZoomsOnlyWhileHeld) {
    startWithMode(ZoomMode::Hold);
    hold(0.1);
    EXPECT_TRUE(player->zoomed);
    release();
    EXPECT_FALSE(player->zoomed);
    // The stop time is taken when the button is let go, and release() has run 0.1 seconds since
    // then; the margin allows for one frame.
    EXPECT_NEAR(player->zoomStopTime, now() - 0.1f, kFrame + 1e-4);
    hold(2.0);
    EXPECT_TRUE(player->zoomed);
    release();
    EXPECT_FALSE(player->zoomed);
}

TEST_F(ZoomTest, ToggleModeStaysZoomedAfterReleaseUntilTheNextPress) {
    startWithMode(ZoomMode::Toggle);
    hold(1.0);
    release();
    EXPECT_TRUE(player->zoomed);
    // In toggle mode the press itself ends the zoom, before the button is let go.
    hold(0.1);
    EXPECT_FALSE(player->zoomed);
    release();
    EXPECT_FALSE(player->zoomed);
}

TEST_F(ZoomTest, BothModeTapTogglesAndALongHoldZoomsWhileHeld) {
    startWithMode(ZoomMode::Both);
    hold(0.2);
    release();
    EXPECT_TRUE(player->zoomed);
    hold(0.2);
    release();
    EXPECT_FALSE(player->zoomed);
    // The same button means two things by length: 0.2 seconds counts as a tap and flips the zoom,
    // 0.6 seconds counts as a hold and ends with the release.
    hold(0.6);
    EXPECT_TRUE(player->zoomed);
    release();
    EXPECT_FALSE(player->zoomed);
}

TEST_F(ZoomTest, NoZoomWithoutAZoomingWeaponOrWhileReloading) {
    startWithMode(ZoomMode::Hold);
    weapon->canZoom = false;
    hold(0.2);
    EXPECT_FALSE(player->zoomed);
    // Letting go first makes the next hold a new press, so reloading alone is what prevents the
    // zoom.
    release();
    weapon->canZoom = true;
    aim->reloading = true;
    hold(0.2);
    EXPECT_FALSE(player->zoomed);
}

TEST_F(ZoomTest, TheInventorysWeaponInHandDecidesWhetherItZooms) {
    startWithMode(ZoomMode::Hold);
    GameObject& fists = engine.createObject("Fists", &weaponsObject->transform());
    WeaponBehavior& drawn = fists.addComponent<WeaponBehavior>();
    drawn.setEnabled(false);
    drawn.canZoom = false;
    // The fixture's own weapon is still there, so this shows that the player asks the inventory's
    // current weapon and not one it found earlier.
    inventory->CurrentWeaponBehaviorComponent = &drawn;
    hold(0.2);
    EXPECT_FALSE(player->zoomed);
    release();
    inventory->CurrentWeaponBehaviorComponent = weapon;
    weapon->canZoom = true;
    hold(0.2);
    EXPECT_TRUE(player->zoomed);
}

TEST_F(ZoomTest, ABlockCountsAsReleasedUntilTheButtonIsLetGo) {
    startWithMode(ZoomMode::Hold);
    hold(0.1);
    ASSERT_TRUE(player->zoomed);
    player->blockState = true;
    step();
    EXPECT_FALSE(player->zoomed);
    EXPECT_TRUE(player->blockState);
    // Continues the press from above: the block outlasts it, and only the release clears
    // blockState and allows a new zoom.
    hold(0.3);
    EXPECT_FALSE(player->zoomed);
    release();
    EXPECT_FALSE(player->blockState);
    hold(0.1);
    EXPECT_TRUE(player->zoomed);
}

} // namespace
} // namespace player_testing
