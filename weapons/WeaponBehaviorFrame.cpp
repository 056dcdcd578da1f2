// The frame step of the weapon in hand: the order in which it follows the player's movement,
// answers the buttons and keeps its presentation current.

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/MovementController.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

using namespace platform;

void WeaponBehavior::update() {
    const Time& time = engine().time();

    // 1. The controls learn which kind of weapon is in hand; the bow always shows its button.
    if (InputControl* input = InputComponent.get()) {
        input->CurrentWeapon = weaponDropObj;
        if (isKind(kBowPickup) && input->FireButton) input->FireButton->setActive(true);
    }

    // 2. The automatic-firing ray holds the fire input for everything below.
    WeaponAutomaticallyFiringRaycast();

    // 3. While time stands still only the pitch follows.
    const bool running = time.timeScale() > 0.0f && time.deltaTime() > 0.0f;
    if (running) {
        MovementController* walker = FPSWalkerComponent.get();
        const FPSPlayer* player = FPSPlayerComponent.get();

        // 4. Movement input of this frame.
        horizontal = walker ? walker->inputX : 0.0f;
        vertical = walker ? walker->inputY : 0.0f;

        // 5. Aim ray, third-person model.
        UpdateAimRay();
        UpdateThirdPersonModel();

        // 6. An empty throw-away weapon stays out of sight.
        if (!doReload && !nonReloadWeapon && ammo <= 0 && walker) walker->hideWeapon = true;

        // 7. Shading, shot origin, ammunition display.
        UpdateModelShading();
        UpdateShotOrigin();
        UpdateAmmoDisplay();

        // 8. The empty hands have nothing more to decide.
        if (!unarmed) {
            // 9. A dead player's weapon only keeps its pose.
            if (player && player->hitPoints >= 1.0f) {
                // 10. The last shell of a shell-by-shell reload is going in.
                lastReload = now() < reloadLastStartTime + reloadLastTime;
                // 11. Reloads meet sprinting, firing and hiding.
                if (doReload && !meleeActive) ReloadInterplay();
                // 12. Readiness, the empty click, fire modes, barrel smoke, the end of a string of fire.
                UpdateReadiness();
                RefusedShotClick();
                FireModeSwitch();
                BarrelSmokeTimer();
                if (now() - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
            }
            // 13. Sprint pose clips.
            UpdateSprintPose();
        }
    }

    // 14. Sound pitch follows the time scale, also while time stands still.
    UpdateSoundPitch();
    if (!(time.timeScale() > 0.0f)) return;

    // 15. Fades, reloads, pulls, strikes and the trigger.
    if (!unarmed) {
        const FPSPlayer* player = FPSPlayerComponent.get();
        if (player && player->hitPoints > 0.0f) {
            FadeMuzzleFlash();
            ManualReload();
            PullAndRelease();
            OffhandStrike();
            TriggerAndFireModes();
        } else {
            // A throw in progress dies with the player.
            if (Animation* model = WeaponAnimationComponent.get()) {
                if (doReleaseFire) {
                    model->stop("Pull");
                    if (PlayerWeaponsComponent) PlayerWeaponsComponent->offhandThrowActive = false;
                }
                model->stop("Fire");
            }
        }
    }

    // 16. Gun angles, flashlight.
    EaseGunAngles();
    UpdateFlashlight();
}

// ---- Decisions of the frame step (to come: each is filled in with the weapon's rules) ----

void WeaponBehavior::ReloadInterplay() {}
void WeaponBehavior::UpdateReadiness() {}
void WeaponBehavior::RefusedShotClick() {}
void WeaponBehavior::FireModeSwitch() {}
void WeaponBehavior::BarrelSmokeTimer() {}
void WeaponBehavior::ManualReload() {}
void WeaponBehavior::PullAndRelease() {}
void WeaponBehavior::OffhandStrike() {}
void WeaponBehavior::TriggerAndFireModes() {}
