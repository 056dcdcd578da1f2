// The player's frame: the rewarded-video countdown, the live settings panel, the kit menu and
// pause keys, bullet time, zoom and the vitals clocks, then the crosshair and the use ray.

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/kit/AimController.h"
#include "platform/kit/KitPauseMenu.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// How fast bullet time eases the time scale, per second of (scaled) frame time.
constexpr float kBulletTimeRamp = 3.0f;
// Close enough to full speed: snap the rest of the way.
constexpr float kFullSpeedSnap = 0.05f;
constexpr double kBulletTimeCheckSeconds = 0.1;

} // namespace

const HandlerTable* FPSPlayer::handlers() const {
    static const auto table = HandlerTable::of<FPSPlayer>({
        {"Die", &FPSPlayer::Die},
        {"GameOverFunc", &FPSPlayer::GameOverFunc},
        {"AutomaticFiringPlayerPref", &FPSPlayer::AutomaticFiringPlayerPref},
        {"ActivateBulletTime", &FPSPlayer::ActivateBulletTime},
        {"RestartMap", &FPSPlayer::RestartMap},
        {"HomeFunc", &FPSPlayer::HomeFunc},
        {"RestartFunc", &FPSPlayer::RestartFunc},
        {"PauseFunc", &FPSPlayer::PauseFunc},
        {"ResumeFunc", &FPSPlayer::ResumeFunc},
        {"MissionCompleteFunc", &FPSPlayer::MissionCompleteFunc},
        {"NextFunc", &FPSPlayer::NextFunc},
        {"AutomaticFiringToggleFunc", &FPSPlayer::AutomaticFiringToggleFunc},
        {"VaultFunc", &FPSPlayer::VaultFunc},
        {"VaultPlayFunc", &FPSPlayer::VaultPlayFunc},
        {"UnEquipedPanelVaultPanelBackFunc", &FPSPlayer::UnEquipedPanelVaultPanelBackFunc},
        {"UnEquipedPanelVaultPanelPlayFunc", &FPSPlayer::UnEquipedPanelVaultPanelPlayFunc},
        {"UnEquipedWeaponsFunc", &FPSPlayer::UnEquipedWeaponsFunc},
        {"EquipedWeaponsFunc", &FPSPlayer::EquipedWeaponsFunc},
        {"SettingFunc", &FPSPlayer::SettingFunc},
        {"BackSettingFunc", &FPSPlayer::BackSettingFunc},
        {"DefaultSliderValues", &FPSPlayer::DefaultSliderValues},
    });
    return &table;
}

void FPSPlayer::update() {
    CountDownRewardedVideo();                // the store's wait between rewarded videos runs on in the level
    ApplyLiveSettings();                     // the settings panel is heard and saved while it is open
    HandleMenuKey();                         // the kit's menu stops time and gives it back
    HandlePauseKey();                        // the pause key the same, unless the menu is up
    if (allowBulletTime) UpdateBulletTime(); // slow motion eases the time scale
    UpdateZoomDelay();                       // hold, toggle or both, from the aiming settings
    UpdateVitals();                          // regeneration, hunger, thirst
    UpdateZoom();                            // aiming down the sights, or the block of a block weapon

    // The aiming aids and the use ray, after zoom has been decided for this frame.
    UpdateCrosshairRect();
    UpdateHitmarker();
    UpdateCrosshairVisibility();
    UpdateReticleAlpha();
    UpdateUseButton();
    UpdateUseRay();
}

void FPSPlayer::lateUpdate() {
    PlaceCrosshair();
}

void FPSPlayer::setWeaponInHand(KitWeapon* weapon) {
    WeaponBehaviorComponent = weapon;
    // Held fire belongs to the weapon put away: a rifle's automatic-fire ray (or the fire button)
    // would otherwise go on pulling the pin of a grenade drawn after it, which nothing lets go.
    // The grenade button presses again once the grenade is in hand.
    if (InputComponent) InputComponent->fireHold = false;
    // A pistol drawn later under automatic firing must fire on its own too, or it shoots once
    // and then never again (its fire button is hidden).
    if (weapon && automaticFiringApplied && InputComponent && InputComponent->AutomaticFiring)
        weapon->AdjustForAutomaticFiring();
}

KitWeapon* FPSPlayer::CurrentWeapon() const {
    if (PlayerWeaponsComponent)
        if (KitWeapon* drawn = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get()) return drawn;
    return WeaponBehaviorComponent.get();
}

// ---- Countdown and settings ----

void FPSPlayer::CountDownRewardedVideo() {
    delayInVideoNetworkRewarded -= engine().time().deltaTime();
    if (PreferenceStore* store = engine().service<PreferenceStore>())
        save::write(*store, save::keys::DelayTime, delayInVideoNetworkRewarded);
}

void FPSPlayer::ApplyLiveSettings() {
    if (!SettingPanel || !SettingPanel->activeInHierarchy()) return;
    PreferenceStore* store = engine().service<PreferenceStore>();

    if (!SoundMusicAudioSource.empty() && SoundMusicAudioSource[0] && MusicSlider) {
        AudioSource& music = *SoundMusicAudioSource[0];
        music.volume = MusicSlider->value();
        if (store) save::write(*store, save::keys::MusicValue, music.volume);
    }

    // The weapons' sources are looked up afresh: a weapon may have been added since.
    allAudioSources.clear();
    if (FPSWeaponObj)
        for (AudioSource* source : FPSWeaponObj->getComponents<AudioSource>())
            allAudioSources.emplace_back(source);
    if (SoundSlider)
        for (const Ref<AudioSource>& source : allAudioSources) {
            if (!source) continue;
            source->volume = SoundSlider->value();
            if (store) save::write(*store, save::keys::SoundValue, source->volume);
            if (SoundMusicAudioSource.size() > 1 && SoundMusicAudioSource[1])
                SoundMusicAudioSource[1]->volume = source->volume;
        }

    if (FPSCameraInstance && SensitivitySlider)
        if (MouseLook* look = FPSCameraInstance->getComponent<MouseLook>()) {
            look->sensitivity = SensitivitySlider->value();
            if (store) save::write(*store, save::keys::GameSensitivityFinal, look->sensitivity);
        }
}

// ---- Menu and pause keys ----

void FPSPlayer::HandleMenuKey() {
    if (!InputComponent || !InputComponent->menuPress) return;
    if (menuDisplayed) {
        if (MainMenuComponent) MainMenuComponent->setEnabled(false);
        paused = false;
        menuDisplayed = false;
    } else {
        if (MainMenuComponent) MainMenuComponent->setEnabled(true);
        menuDisplayed = true;
    }

    // The menu stops time and gives back what it found, unless the pause key had stopped it.
    Time& time = engine().time();
    if (time.timeScale() > 0.0f) {
        if (!paused) menuTime = time.timeScale();
        time.setTimeScale(0.0f);
    } else if (!paused) {
        time.setTimeScale(menuTime);
    }
}

void FPSPlayer::HandlePauseKey() {
    if (!InputComponent || !InputComponent->pausePress || menuDisplayed) return;
    Time& time = engine().time();
    if (time.timeScale() > 0.0f) {
        paused = true;
        pauseTime = time.timeScale();
        time.setTimeScale(0.0f);
    } else {
        time.setTimeScale(pauseTime);
        paused = false;
    }
}

// ---- Bullet time ----

void FPSPlayer::UpdateBulletTime() {
    MovementController* walker = FPSWalkerComponent.get();
    if (InputComponent && InputComponent->bulletTimePress) {
        if (bulletTimeActive) {
            if (walker) walker->moveSpeedMult = 1.0f;
            bulletTimeActive = false;
        } else {
            // Switched on by the button the player also moves faster, to make up for the slow world.
            if (walker) walker->moveSpeedMult = std::max(1.0f, sloMoMoveSpeed);
            bulletTimeActive = true;
        }
    }

    Time& time = engine().time();
    // The player's sounds drop in pitch with the world.
    if (otherfx) otherfx->pitch = time.timeScale();
    if (hitmarkfx) hitmarkfx->pitch = time.timeScale();

    if (!(time.timeScale() > 0.0f) || restarting) return;
    // Physics steps shrink with time, so the slow world still moves smoothly.
    time.setFixedDeltaTime(initialFixedTime * time.timeScale());
    const float step = kBulletTimeRamp * time.deltaTime();
    if (bulletTimeActive) {
        if (!bullettimefxstate) {
            if (otherfx && enterBulletTimeFx) otherfx->playOneShot(enterBulletTimeFx, 1.0f);
            bullettimefxstate = true;
        }
        time.setTimeScale(math::moveTowards(time.timeScale(), bulletTimeSpeed, step));
    } else {
        if (bullettimefxstate) {
            if (otherfx && exitBulletTimeFx) otherfx->playOneShot(exitBulletTimeFx, 1.0f);
            if (walker) walker->moveSpeedMult = 1.0f;
            bullettimefxstate = false;
        }
        if (1.0f - std::fabs(time.timeScale()) > kFullSpeedSnap)
            time.setTimeScale(math::moveTowards(time.timeScale(), 1.0f, step));
        else
            time.setTimeScale(1.0f);
    }
}

void FPSPlayer::ActivateBulletTime(float duration) {
    // A duration that is not a number would never end the slow motion.
    if (std::isnan(duration)) {
        log::warning("FPSPlayer: ActivateBulletTime ignored a duration that is not a number");
        return;
    }
    startSequence("ActivateBulletTime", BulletTimeSequence(duration));
}

Sequence FPSPlayer::BulletTimeSequence(float duration) {
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const float startTime = now();
    // The frame step eases the time scale; this only says when the slow motion is over.
    while (true) {
        co_await wait(kBulletTimeCheckSeconds);
        if (now() > startTime + duration) {
            bulletTimeActive = false;
            co_return;
        }
    }
}

// ---- Zoom ----

void FPSPlayer::UpdateZoomDelay() {
    if (!IronsightsComponent) return;
    switch (IronsightsComponent->zoomMode) {
    case ZoomMode::Hold:
        zoomDelay = 0.0f;
        break;
    case ZoomMode::Toggle:
        zoomDelay = 999.0f;
        break;
    case ZoomMode::Both:
        zoomDelay = 0.4f;
        break;
    }
}

void FPSPlayer::UpdateZoom() {
    const float time = now();
    const float timeScale = engine().time().timeScale();
    const bool held = InputComponent && InputComponent->zoomHold;
    const KitWeapon* weapon = CurrentWeapon();
    const MovementController* walker = FPSWalkerComponent.get();
    const bool proneMove = walker && walker->proneMove;

    const bool zoomRefused = !weapon || !weapon->aiming().canZoom || blockState ||
                             (IronsightsComponent && IronsightsComponent->reloading) || proneMove ||
                             (walker && walker->hideWeapon);
    if (!held || zoomRefused) {
        // Letting go of the button ends a block.
        if (!held) blockState = false;
        if (!zoomEndState) {
            zoomEnd = time;
            zoomEndState = true;
            zoomStartState = false;
            // A press held past the tap threshold ends with its release.
            if (time - zoomStart > zoomDelay * timeScale) zoomed = false;
        }
    } else if (!zoomStartState) {
        zoomStart = time;
        zoomStartState = true;
        zoomEndState = false;
        if (zoomEnd - time < zoomDelay * timeScale) zoomed = !zoomed;
    }

    if (proneMove) {
        zoomed = false;
        zoomStartState = false;
        zoomEndState = true;
        if (!zoomBtnState) {
            zoomStopTime = time;
            zoomBtnState = true;
        }
    } else if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        zoomStopTime = time;
        zoomBtnState = true;
    }
}
