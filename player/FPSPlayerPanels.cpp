// The level's panels and flow: game over, pause, mission complete, settings and loadout, the
// buttons that leave the level, and the in-level automatic-firing switch.

#include "ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/kit/MovementController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"

#include <string>

using namespace platform;

namespace {

constexpr std::string_view kMainMenuScene = "Main Menue";
// The first scene: the splash, which goes on to the main menu; the menu opens on its store when asked to.
constexpr int kMenuBuildIndex = 0;
constexpr float kRestartFadeSeconds = 2.0f;

} // namespace

// ---- Helpers ----

void FPSPlayer::PlayClick() {
    if (SoundMusicAudioSource.size() < 2 || !SoundMusicAudioSource[1] || SoundMusicAudioClip.empty()) return;
    if (const SoundClip& click = SoundMusicAudioClip[0]) SoundMusicAudioSource[1]->playOneShot(click, 1.0f);
}

void FPSPlayer::SetTimeScale(float scale) {
    engine().time().setTimeScale(scale);
}

void FPSPlayer::ShowPanel(const GameObjectRef& panel, bool shown) {
    if (panel) panel->setActive(shown);
}

void FPSPlayer::LoadScene(std::string_view name) {
    engine().scenes().loadScene(name);
}

void FPSPlayer::LoadScene(int buildIndex) {
    engine().scenes().loadScene(buildIndex);
}

// ---- End of the level ----

void FPSPlayer::GameOverFunc() {
    ShowPanel(GameOverPanelInstace, true);
    SetTimeScale(0.0f);
}

void FPSPlayer::MissionCompleteFunc() {
    // Play goes on behind the panel.
    ShowPanel(MissionCompletePanel, true);
    // The level won is the one played, whichever way it was reached ("Next" leaves the level
    // number as it was).
    if (PreferenceStore* store = engine().service<PreferenceStore>())
        WinMissions = save::recordLevelWin(*store, engine().scenes().activeBuildIndex());
    else
        log::warning("FPSPlayer: no preference store; the won level is not counted");
}

void FPSPlayer::RestartMap() {
    // From here to the reload the controls rest, so the player neither walks nor fires in the fade.
    restarting = true;
    SetTimeScale(1.0f);
    FadeScene(kRestartFadeSeconds, false);
    if (MovementController* walker = FPSWalkerComponent.get()) {
        walker->inputX = 0.0f;
        walker->inputY = 0.0f;
        walker->cancelSprint = true;
    }
    if (KitWeapon* weapon = WeaponBehaviorComponent.get()) weapon->shootingFlag() = false;
}

// ---- Leaving the level ----

void FPSPlayer::HomeFunc() {
    SetTimeScale(1.0f);
    PlayClick();
    LoadScene(kMainMenuScene);
}

void FPSPlayer::RestartFunc() {
    // Restarting a won level steps the chosen level number back by one, never below the first.
    if (MissionCompletePanel && MissionCompletePanel->activeInHierarchy()) {
        PlayClick();
        save::lowerLevelNo();
    }
    // Time first: a load between frames removes this player at once.
    SetTimeScale(1.0f);
    const std::string scene = engine().scenes().activeSceneName();
    if (scene.empty())
        log::warning("FPSPlayer: no level is loaded to restart");
    else
        LoadScene(scene);
}

void FPSPlayer::NextFunc() {
    SetTimeScale(1.0f);
    PlayClick();
    // The ads are asked for before the load: a load between frames removes this player at once.
    if (AdsManager* ads = AdsManager::Instance(engine())) {
        ads->HideBanner();
        ads->ShowInterstitialAd();
    }
    Scenes& scenes = engine().scenes();
    const int next = scenes.activeBuildIndex() + 1;
    // After the last level there is nowhere further to go but the main menu.
    if (next >= scenes.sceneCount()) {
        log::info("FPSPlayer: no level after build index " + std::to_string(next - 1) +
                  "; back to the main menu");
        LoadScene(kMainMenuScene);
    } else {
        LoadScene(next);
    }
}

// ---- Pause ----

void FPSPlayer::PauseFunc() {
    PlayClick();
    ShowPanel(PausePanel, true);
    SetTimeScale(0.0f);
}

void FPSPlayer::ResumeFunc() {
    SetTimeScale(1.0f);
    PlayClick();
    ShowPanel(PausePanel, false);
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->HideBanner();
}

// ---- Automatic firing ----

void FPSPlayer::AutomaticFiringToggleFunc() {
    // Without a switch in the scene the controls' own setting stands.
    const bool on = AutomaticFiringToggle ? AutomaticFiringToggle->isOn()
                                          : InputComponent && InputComponent->AutomaticFiring;
    PreferenceStore* store = engine().service<PreferenceStore>();
    if (store) save::write(*store, save::keys::AutomaticFiringbool, on ? 1 : 0);
    if (InputComponent) {
        InputComponent->AutomaticFiring = on;
        // The weapon fires by itself at what it aims at; the fire button would only get in the way.
        if (GameObject* fireButton = InputComponent->FireButton.get()) fireButton->setActive(!on);
    }
    automaticFiringApplied = true;
    // The weapon in hand makes its own changes; switching off again leaves them until the level
    // is loaded again.
    if (KitWeapon* weapon = CurrentWeapon(); weapon && on) weapon->AdjustForAutomaticFiring();
}

void FPSPlayer::AutomaticFiringPlayerPref() {
    const PreferenceStore* store = engine().service<PreferenceStore>();
    const bool on = store && save::read(*store, save::keys::AutomaticFiringbool) == 1;
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOn(on);
    if (InputComponent) InputComponent->AutomaticFiring = on;
    AutomaticFiringToggleFunc();
}

// ---- Loadout ----

void FPSPlayer::VaultFunc() {
    PlayClick();
    SetTimeScale(0.0f);
    ShowPanel(VaultPanel, true);
}

void FPSPlayer::VaultPlayFunc(const std::string& /*Index*/) {
    PlayClick();
    SetTimeScale(1.0f);
    ShowPanel(VaultPanel, false);
    if (PlayerWeapons* weapons = PlayerWeaponsComponent.get()) weapons->WeaponSelectionFunc();
}

void FPSPlayer::UnEquipedWeaponsFunc(int /*Index*/) {
    PlayClick();
    ShowPanel(UnEquipedPanel, true);
}

void FPSPlayer::UnEquipedPanelVaultPanelBackFunc() {
    PlayClick();
    ShowPanel(UnEquipedPanel, false);
}

void FPSPlayer::UnEquipedPanelVaultPanelPlayFunc() {
    PlayClick();
    SetTimeScale(1.0f);
    ShowPanel(UnEquipedPanel, false);
    if (PreferenceStore* store = engine().service<PreferenceStore>())
        save::write(*store, save::keys::PlaymodeStore, 1);
    LoadScene(kMenuBuildIndex);
}

void FPSPlayer::EquipedWeaponsFunc(int Index) {
    PlayClick();
    for (const GameObjectRef& button : EquipeButtons)
        if (button)
            if (Image* image = button->getComponent<Image>()) image->color = PlayerWeapons::kNormalButton;

    if (Index < 0 || Index >= static_cast<int>(EquipeButtons.size())) {
        log::warning("FPSPlayer: no loadout button " + std::to_string(Index));
    } else if (GameObject* button = EquipeButtons[static_cast<std::size_t>(Index)].get()) {
        if (Image* image = button->getComponent<Image>()) image->color = PlayerWeapons::kSelectedButton;
    }

    // The choice is drawn when the loadout's play button is pressed, and kept for the next level.
    PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    GameObject* chosen = weapons && Index >= 0 && Index < static_cast<int>(weapons->weaponOrder.size())
                             ? weapons->weaponOrder[static_cast<std::size_t>(Index)].get()
                             : nullptr;
    if (!chosen) {
        log::warning("FPSPlayer: no weapon " + std::to_string(Index) + " to equip");
        return;
    }
    if (PreferenceStore* store = engine().service<PreferenceStore>())
        save::write(*store, save::keys::CurrentWeapon, chosen->name());
}

// ---- Settings ----

void FPSPlayer::SettingFunc() {
    // While the panel is open the frame step applies and saves the sliders.
    SetTimeScale(0.0f);
    ShowPanel(SettingPanel, true);
}

void FPSPlayer::BackSettingFunc() {
    SetTimeScale(1.0f);
    ShowPanel(SettingPanel, false);
}

void FPSPlayer::DefaultSliderValues() {
    if (MusicSlider) MusicSlider->setValue(save::defaults::levelPanelVolume);
    if (SoundSlider) SoundSlider->setValue(save::defaults::levelPanelVolume);
    if (SensitivitySlider) SensitivitySlider->setValue(save::defaults::sensitivity);
    if (AutomaticFiringToggle)
        AutomaticFiringToggle->setIsOn(false);
    else if (InputComponent)
        InputComponent->AutomaticFiring = false; // what a switch would say, for a scene without one
    AutomaticFiringToggleFunc();
}
