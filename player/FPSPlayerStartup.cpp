// Level start: the saved state, the kit parts the player works with, the HUD and the fade-in.

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/kit/AimController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HudText.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/KitPauseMenu.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/OriginShifter.h"
#include "platform/kit/SceneContract.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

using namespace platform;

namespace {

// Layer pairs that never touch in a level (the scenes put the player, zombies, pickups and
// effects on these layers). Casings (8) pass through each other too: a rifle's pile of them
// touching one another is invisible to the player and was most of the physics of a burst.
constexpr std::pair<int, int> kSeparatedLayers[] = {{11, 12}, {12, 12}, {8, 2},  {8, 13},
                                                    {8, 12},  {8, 11},  {8, 10}, {8, 8}};
constexpr float kLevelFadeInSeconds = 2.0f;
const Vector3 kScreenCentre{0.5f, 0.5f, 0.0f};
// The bounds are the largest finite floats, so a range that uses them accepts every finite number
// and still rejects an infinity.
constexpr float kNoLimit = std::numeric_limits<float>::max();

// The number displays: the primary HudText, every HudText of the display, and the text element
// whose colour the warnings paint.
struct NumberDisplay {
    FPSPlayer::Ref<HudText> primary;
    std::vector<FPSPlayer::Ref<HudText>> all;
    FPSPlayer::Ref<HudTextElement> text;
};

// The warning colour is painted on the element that sits on the same object as the primary
// HudText, so a display without any HudText gives back three empty members.
NumberDisplay findDisplay(GameObject& display) {
    NumberDisplay found;
    found.primary = display.getComponentInChildren<HudText>(true);
    for (HudText* each : display.getComponentsInChildren<HudText>(true))
        found.all.emplace_back(each);
    if (found.primary) found.text = found.primary->gameObject().getComponent<HudTextElement>();
    return found;
}

// Saved settings read back as they were written, but a broken file or an old build may have left
// something unusable: such a value is reported and the settings panel's default used instead.
float savedSetting(const PreferenceStore& store, save::FloatKey key, float low, float high, float fallback) {
    const float value = save::read(store, key);
    // NaN compares false with everything and would slip through both range tests, so it is checked
    // first. The bounds themselves are allowed: for a volume range of 0 to 1, a saved 1.0 is kept,
    // while 1.2 gives the fallback and is not clamped to 1.
    if (std::isnan(value) || value < low || value > high) {
        log::warning("FPSPlayer: saved \"" + std::string(key.name) + "\" is unusable (" +
                     std::to_string(value) + "); using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

// The member pointer picks which number is written, so health, hunger and thirst share this code.
// Besides the primary, the second HudText in the list is written; the size test keeps a display
// with a single one from being indexed past its end.
void writeNumber(NumberDisplay& display, float HudText::*number, float value) {
    if (display.primary) (*display.primary).*number = value;
    if (display.all.size() > 1 && display.all[1]) (*display.all[1]).*number = value;
}

} // namespace

// The order matters: the camera is looked up before GatherKitComponents, which works outward from
// it, and DetachFromParent runs before BuildHud, which writes into the PlayerHealth object found
// there.
void FPSPlayer::start() {
    PreferenceStore* store = engine().service<PreferenceStore>();
    if (store)
        delayInVideoNetworkRewarded = savedSetting(*store, save::keys::DelayTime, -kNoLimit, kNoLimit, 0.0f);
    else
        log::warning("FPSPlayer: no preference store; the level starts with default settings");
    // This fetches the store itself and returns at once without one, so the warning above is the
    // one report of that case.
    CurrentStatusOfGame();

    if (removeParentRoot) DetachFromParent();

    if (GameObject* camera = engine().findWithTag(scene::kMainCameraTag))
        mainCamTransform = camera;
    else
        log::warning("FPSPlayer: no object tagged \"MainCamera\"; no view kicks, blocks or crosshair rays");
    GatherKitComponents();

    NPCMgrObj = engine().find(NpcRegistry::kObjectName);
    if (NPCMgrObj)
        NPCRegistryComponent = NPCMgrObj->getComponent<NpcRegistry>();
    else
        log::warning("FPSPlayer: no \"NPC Manager\" in the level");

    // Roles go by the order of the audio components on the player: the first plays pain, block and
    // death sounds, the second is kept for the hit marker. Swapping them on the object swaps the
    // roles.
    for (AudioSource* source : gameObject().getComponents<AudioSource>())
        aSources.emplace_back(source);
    if (!aSources.empty()) otherfx = aSources[0];
    if (aSources.size() > 1) hitmarkfx = aSources[1];
    if (aSources.size() < 2) log::warning("FPSPlayer: the player needs two audio sources (pain, hit marker)");
    // A blend of 0 makes a source play flat, without distance or direction, which suits sounds
    // heard from the player's own head.
    if (otherfx) otherfx->spatialBlend = 0.0f;
    if (hitmarkfx) hitmarkfx->spatialBlend = 0.0f;

    // The scale belongs to the engine and not to the player, so it is set here to start the level
    // at normal speed whatever it was before.
    engine().time().setTimeScale(1.0f);
    initialFixedTime = engine().time().fixedDeltaTime();
    usePressTime = 0.0f;
    useReleaseTime = -8.0f;

    SwitchOffLayerCollisions();
    FadeScene(kLevelFadeInSeconds, true);
    BuildHud();
}

// Carries the saved progress and settings over into the fields, the live components and the
// sliders. Without a store nothing is touched, and the delayed call at the end is not scheduled
// either.
void FPSPlayer::CurrentStatusOfGame() {
    PreferenceStore* store = engine().service<PreferenceStore>();
    if (!store) return;

    // Owned weapons need no "not owned" button.
    for (std::size_t index = 0; index < save::weaponCount; ++index) {
        const save::WeaponSlot slot = *save::weaponSlotAt(static_cast<int>(index));
        // Exactly 1 means owned; any other stored number leaves the button as the scene set it.
        if (save::read(*store, save::weaponOwnedKey(slot)) != 1) continue;
        // The buttons are matched to weapon slots by index, so the list must keep the slots'
        // order. A shorter list or an empty entry is skipped.
        if (index < UnEquipeButtons.size() && UnEquipeButtons[index])
            UnEquipeButtons[index]->setActive(false);
    }

    PlayerCoins = save::read(*store, save::keys::PlayerCoins);
    if (PlayerCoinsText) PlayerCoinsText->text = std::to_string(PlayerCoins);
    WinMissions = save::read(*store, save::keys::LevelCompletes);

    // The sound slider shows the saved volume only when there are weapon sounds to set.
    allAudioSources.clear();
    // The list was just emptied, so calling this method again does not add the same sources twice.
    // Without a weapon object it stays empty, and the loop below changes neither a volume nor the
    // slider.
    if (FPSWeaponObj)
        for (AudioSource* source : FPSWeaponObj->getComponents<AudioSource>())
            allAudioSources.emplace_back(source);
    const float soundVolume =
        savedSetting(*store, save::keys::SoundValue, 0.0f, 1.0f, save::defaults::levelPanelVolume);
    for (const Ref<AudioSource>& source : allAudioSources) {
        if (!source) continue;
        source->volume = soundVolume;
        if (SoundSlider) SoundSlider->setValue(soundVolume);
    }

    // Just the first music source follows the saved volume, and the slider is moved only when that
    // source exists.
    if (!SoundMusicAudioSource.empty() && SoundMusicAudioSource[0]) {
        AudioSource& music = *SoundMusicAudioSource[0];
        music.volume =
            savedSetting(*store, save::keys::MusicValue, 0.0f, 1.0f, save::defaults::levelPanelVolume);
        if (MusicSlider) MusicSlider->setValue(music.volume);
    }

    // Zero is accepted and there is no upper limit short of infinity; a saved -1 is replaced by
    // the default.
    const float sensitivity =
        savedSetting(*store, save::keys::GameSensitivityFinal, 0.0f, kNoLimit, save::defaults::sensitivity);
    if (FPSCameraInstance)
        if (MouseLook* look = FPSCameraInstance->getComponent<MouseLook>()) {
            look->sensitivity = sensitivity;
            if (SensitivitySlider) SensitivitySlider->setValue(sensitivity);
        }

    // The method is found by its name in the string, so renaming it means changing this text too.
    invoke("AutomaticFiringPlayerPref", 1.0);
}

// The children are released before the holder is destroyed, because destroying an object takes its
// children with it and the player is one of them. Anything else inside the holder is set free to
// the root as well.
void FPSPlayer::DetachFromParent() {
    // The player is built inside a holder object; in play it stands alone at the root.
    if (GameObject* holder = transform().parentObject()) {
        holder->transform().detachChildren();
        engine().destroy(*holder);
    }
    PlayerHealth = engine().findWithTag("PlayerHealth");
    if (!PlayerHealth) log::warning("FPSPlayer: no object tagged \"PlayerHealth\" for the health number");
    if (PlayerHealth)
        if (Text* text = PlayerHealth->getComponent<Text>())
            text->text = std::to_string(math::roundHalfToEven(hitPoints));
}

// Components come from three places: the player's own object, the camera with its parent, and the
// weapon object that the camera controller names. A missing link leaves the pointers behind it
// unset, which is why users such as KickCamera and TryBlock test them first.
void FPSPlayer::GatherKitComponents() {
    IronsightsComponent = gameObject().getComponent<AimController>();
    InputComponent = gameObject().getComponent<InputControl>();
    FPSWalkerComponent = gameObject().getComponent<MovementController>();
    WorldRecenterComponent = gameObject().getComponent<OriginShifter>();

    if (mainCamTransform) {
        if (GameObject* lookObject = mainCamTransform->transform().parentObject()) {
            MouseLookComponent = lookObject->getComponent<MouseLook>();
            MainMenuComponent = lookObject->getComponent<KitPauseMenu>();
        }
        CameraControlComponent = mainCamTransform->getComponent<CameraController>();
    }
    // Without a camera controller, weaponObj keeps the value it already had, and the weapon
    // components are still looked up from that.
    if (CameraControlComponent) weaponObj = CameraControlComponent->weaponObj;
    if (weaponObj) {
        WeaponEffectsComponent = weaponObj->getComponent<ImpactEffects>();
        PlayerWeaponsComponent = weaponObj->getComponent<PlayerWeapons>();
    }
    menuDisplayed = false;
}

void FPSPlayer::SwitchOffLayerCollisions() {
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!physics) return;
    for (const auto& [a, b] : kSeparatedLayers)
        physics->ignoreLayerCollision(a, b, true);
}

// CopyTemplate returns an empty reference when a template is not set, so each part of the HUD is
// optional and is tested before use. The copies are kept in fields because the vitals code updates
// them during play.
void FPSPlayer::BuildHud() {
    healthGuiObjInstance = CopyTemplate(healthGuiObj, Vector3{});
    if (showHelpText) helpGuiObjInstance = CopyTemplate(helpGuiObj, Vector3{});

    CrosshairGuiObjInstance = CopyTemplate(CrosshairGuiObj, kScreenCentre);
    if (CrosshairGuiObjInstance) {
        CrosshairGuiTexture = CrosshairGuiObjInstance->getComponent<HudTextureElement>();
        if (CrosshairGuiTexture) CrosshairGuiTexture->texture = aimingReticle;
    }
    hitmarkerGuiObjInstance = CopyTemplate(hitmarkerGuiObj, kScreenCentre);
    if (hitmarkerGuiObjInstance) {
        hitmarkerGuiTexture = hitmarkerGuiObjInstance->getComponent<HudTextureElement>();
        if (hitmarkerGuiTexture) {
            hitmarkerGuiTexture->texture = hitmarkerReticle;
            // The marker exists from the start but is switched off, so no hit shows before one is
            // made.
            hitmarkerGuiTexture->setEnabled(false);
        }
    }

    // Reticles are see-through; with the crosshair switched off it is fully clear.
    pickupReticleColor.a = 0.5f;
    // The hit marker keeps its own colour while the crosshair is on. With it off, both textures
    // take the clear reticle colour, so hit marks vanish along with the crosshair.
    if (crosshairEnabled) {
        reticleColor.a = 0.25f;
        if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = hitmarkerColor;
    } else {
        reticleColor.a = 0.0f;
        if (CrosshairGuiTexture) CrosshairGuiTexture->color = reticleColor;
        if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = reticleColor;
    }

    if (healthGuiObjInstance) {
        NumberDisplay health = findDisplay(*healthGuiObjInstance);
        // The number has to be written before the list is moved into HealthText2 below, since
        // writeNumber needs the list to reach its second entry.
        writeNumber(health, &HudText::healthGui, hitPoints);
        HealthText = health.primary;
        HealthText2 = std::move(health.all);
        healthGuiText = health.text;
    }
    // The plain text display is filled from the same health, rounded half to even: 62.5 shows as
    // 62 and 63.5 as 64.
    if (PlayerHealth)
        if (Text* text = PlayerHealth->getComponent<Text>())
            text->text = std::to_string(math::roundHalfToEven(hitPoints));
    // Hiding comes last and the copy is kept, so HealthText and the other references stay set and
    // RefreshHealthDisplay can go on writing to them.
    if (!showHealth && healthGuiObjInstance) healthGuiObjInstance->setActive(false);

    // With hunger switched off no copy is made and the hunger references stay as they are;
    // UpdateHungerClock tests the same flag before it counts.
    if (usePlayerHunger) {
        hungerGuiObjInstance = CopyTemplate(hungerGuiObj, Vector3{});
        if (hungerGuiObjInstance) {
            NumberDisplay hunger = findDisplay(*hungerGuiObjInstance);
            writeNumber(hunger, &HudText::hungerGui, hungerPoints);
            HungerText = hunger.primary;
            HungerText2 = std::move(hunger.all);
            HungerGUIText = hunger.text;
        }
    }
    if (usePlayerThirst) {
        thirstGuiObjInstance = CopyTemplate(thirstGuiObj, Vector3{});
        if (thirstGuiObjInstance) {
            NumberDisplay thirst = findDisplay(*thirstGuiObjInstance);
            writeNumber(thirst, &HudText::thirstGui, thirstPoints);
            ThirstText = thirst.primary;
            ThirstText2 = std::move(thirst.all);
            ThirstGUIText = thirst.text;
        }
    }
}
