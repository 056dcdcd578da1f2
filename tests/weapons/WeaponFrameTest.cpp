// The order of the weapon's frame step as far as it stands: what still runs while time stands
// still, and what a dead player's weapon does.

#include "tests/weapons/WeaponFixture.h"

namespace weapontest {
namespace {

// build() has already run a live frame that may have set both values, so they are cleared again
// before time stops. What is found after the step can then only come from the paused frame.
TEST_F(WeaponTest, EvenWhileTimeStandsStillTheControlsLearnTheWeaponInHand) {
    build({}, "Pickup_Bow");
    input->CurrentWeapon = nullptr;
    fireButton->setActive(false);
    engine.time().setTimeScale(0.0f);
    step();
    EXPECT_EQ(input->CurrentWeapon.get(), pickup);
    EXPECT_TRUE(fireButton->activeSelf()) << "the bow's button comes back every frame";
}

TEST_F(WeaponTest, WhileTimeStandsStillNothingButThePitchMoves) {
    build();
    engine.time().setTimeScale(0.0f);
    // Each value set here would change in a live frame: the angles would ease towards 30 and the
    // flash would fade out well within ten frames.
    weapon->gunAnglesTarget = {0, 0, 30};
    weapon->muzzleFlashColor.a = 0.45f;
    flashRenderer->setEnabled(true);
    step(10);
    EXPECT_FLOAT_EQ(weapon->gunAngles.z, 0.0f);
    EXPECT_TRUE(flashRenderer->enabled());
    EXPECT_FLOAT_EQ(weapon->muzzleFlashColor.a, 0.45f);
}

TEST_F(WeaponTest, AnEmptyThrowAwayWeaponStaysHiddenFrameAfterFrame) {
    build([](WeaponBehavior& w) {
        w.doReload = false;
        w.ammo = 0;
    });
    // The flag is cleared by hand after the start, so finding it set again shows that the frame
    // step repeats the hiding and does not do it once only.
    movement->hideWeapon = false; // the kit clears it on a switch
    step();
    EXPECT_TRUE(movement->hideWeapon);
}

TEST_F(WeaponTest, ADeadPlayersThrowIsDropped) {
    build([](WeaponBehavior& w) { w.fireOnRelease = true; });
    // Both clips are set going so that the test can tell whether each one is stopped.
    modelClips->play("Fire");
    modelClips->play("Pull");
    weapon->doReleaseFire = true;
    inventory->offhandThrowActive = true;
    player->hitPoints = 0.0f;
    step();
    EXPECT_FALSE(modelClips->isPlaying("Pull"));
    EXPECT_FALSE(modelClips->isPlaying("Fire"));
    EXPECT_FALSE(inventory->offhandThrowActive);
}

TEST_F(WeaponTest, ADeadPlayersThrowIsDroppedEvenByAWeaponWithoutClips) {
    build([](WeaponBehavior& w) { w.fireOnRelease = true; });
    // Removed after build(), so the weapon starts normally and only the frame under test meets the
    // missing clips. Clearing the throw must not depend on them.
    weapon->WeaponAnimationComponent = nullptr;
    weapon->doReleaseFire = true;
    inventory->offhandThrowActive = true;
    player->hitPoints = 0.0f;
    step();
    EXPECT_FALSE(inventory->offhandThrowActive);
}

TEST_F(WeaponTest, AStringOfFireEndsSoonAfterTheLastShot) {
    build();
    // Checked at 12 and 24 frames after the shot: the count still stands at 0.2 s and is gone at
    // 0.4 s, so the limit lies between the two.
    weapon->bulletsJustFired = 5;
    weapon->shootStartTime = now();
    seconds(0.2f);
    EXPECT_EQ(weapon->bulletsJustFired, 5);
    seconds(0.2f);
    EXPECT_EQ(weapon->bulletsJustFired, 0);
}

} // namespace
} // namespace weapontest
