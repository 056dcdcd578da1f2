// Health, hunger and thirst: being hurt, blocking, healing, the clocks, death and the displays.

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HudText.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/PainFlash.h"
#include "platform/kit/SceneFader.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

namespace {

constexpr Color kWarningYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr float kPainFlashSeconds = 0.75f;
// Pain sounds never follow each other closer than this (plus a little chance).
constexpr float kPainSoundSpacingMin = 0.5f;
constexpr float kPainSoundSpacingMax = 0.75f;
// A blocked hit still jolts the view, by a fixed small amount.
constexpr float kBlockedKick = 0.025f;
constexpr float kMaxKick = 0.15f;

// The colour of the health number: the colour follows the health itself, not the rounded number.
Color healthColour(float health, Color normal) {
    if (health <= 25.0f) return Color::red();
    if (health <= 40.0f) return kWarningYellow;
    return normal;
}

// Hunger and thirst count upwards: the warning colours come as they grow.
Color needColour(float points, Color normal) {
    if (points <= 65.0f) return normal;
    if (points <= 85.0f) return kWarningYellow;
    return Color::red();
}

// A kick direction of -99..100 degrees, with small kicks pushed out to a clear 50.
int kickAngle(Random& random) {
    const int value = random.range(-99, 101);
    if (value >= 1 && value <= 49) return 50;
    if (value >= -50 && value <= -1) return -50;
    return value;
}

// Writes the rounded hunger or thirst into its display and paints the warning colour.
void writeNeed(float points, const FPSPlayer::Ref<HudText>& primary,
               const std::vector<FPSPlayer::Ref<HudText>>& all, const FPSPlayer::Ref<HudTextElement>& text,
               float HudText::*number) {
    const float shown = static_cast<float>(math::roundHalfToEven(points));
    if (primary) (*primary).*number = shown;
    if (all.size() > 1 && all[1]) (*all[1]).*number = shown;
    if (text && primary) text->color = needColour(points, primary->textColor);
}

// A broken amount from a hazard or pickup must not leave the player unkillable (NaN health
// is never below 1): it is reported and ignored.
bool usableAmount(float amount, const char* operation) {
    if (!std::isnan(amount)) return true;
    log::warning(std::string("FPSPlayer: ") + operation + " ignored an amount that is not a number");
    return false;
}

} // namespace

float FPSPlayer::now() const {
    return static_cast<float>(engine().time().time());
}

void FPSPlayer::PlayOnce(AudioSource& source, const SoundClip& clip) {
    if (clip) source.playOneShot(clip, 1.0f);
}

// ---- Damage ----

void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    if (!usableAmount(damage, "ApplyDamage")) return;
    // The dead take no more damage; only the number may be pinned at zero.
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }

    TryBlock(damage, attacker, isMeleeAttack);

    timeLastDamaged = now();
    if (!invulnerable) hitPoints -= damage;

    RefreshHealthDisplay();

    if (!blockState) {
        painFadeColor = Color{PainColor.r, PainColor.g, PainColor.b, damage * 2.0f};
        ShowPainFlash(painFadeColor);
    }

    PlayPainSound(damage);
    KickCamera(damage);

    if (const WeaponBlocking block = BlockInHand(); block.zoomIsBlock) {
        if (block.hitCancelsBlock)
            zoomed = false;
        else
            blockState = false;
    }

    if (hitPoints < 1.0f) gameObject().sendMessage("Die");
}

WeaponBlocking FPSPlayer::BlockInHand() const {
    const KitWeapon* weapon = WeaponBehaviorComponent.get();
    return weapon ? weapon->blocking() : WeaponBlocking{};
}

void FPSPlayer::TryBlock(float& damage, Transform* attacker, bool isMeleeAttack) {
    const WeaponBlocking block = BlockInHand();
    // Only a block weapon held up, outside its own attack, against the kind of hit it stops.
    if (!attacker || !block.zoomIsBlock || block.blockDefenseAmt <= 0.0f || !zoomed) return;
    if (!isMeleeAttack && block.onlyBlockMelee) return;
    if (!(now() > block.shootStartTime + block.fireRate)) return;

    const Vector3 toAttacker = (attacker->position() - transform().position()).normalized();
    blockAngle = Vector3::dot(toAttacker, transform().forward());
    if (!(blockAngle > block.blockCoverage)) return;

    if (otherfx) {
        otherfx->clip = block.blockSound;
        PlayOnce(*otherfx, block.blockSound);
    }
    if (blockParticles && mainCamTransform) {
        float reach = blockParticlesPos;
        if (CameraController* camera = CameraControlComponent.get())
            reach += camera->zoomDistance + camera->currentDistance;
        const Transform& view = mainCamTransform->transform();
        blockParticles->transform().setPosition(view.position() + view.forward() * reach);
    }
    blockState = true;
    damage *= 1.0f - block.blockDefenseAmt;
}

void FPSPlayer::ShowPainFlash(Color color) {
    GameObjectRef flashObject = CopyTemplate(painFadeObj, Vector3{});
    if (!flashObject) return;
    if (PainFlash* flash = flashObject->getComponent<PainFlash>())
        flash->StartFlash(color, painTexture, kPainFlashSeconds);
}

void FPSPlayer::PlayPainSound(float damage) {
    if (!otherfx) return;
    const float time = now();
    MovementController* walker = FPSWalkerComponent.get();
    if (walker && walker->holdingBreath) {
        if (time > gotHitTimer && painDrown) {
            PlayOnce(*otherfx, painDrown);
            gotHitTimer = time + engine().random().range(kPainSoundSpacingMin, kPainSoundSpacingMax);
        }
        return;
    }
    if (!blockState && time > gotHitTimer && painBig && painLittle) {
        PlayOnce(*otherfx, damage > 30.0f || hitPoints < 40.0f ? painBig : painLittle);
        gotHitTimer = time + engine().random().range(kPainSoundSpacingMin, kPainSoundSpacingMax);
    }
}

void FPSPlayer::KickCamera(float damage) {
    if (const CameraController* camera = CameraControlComponent.get(); camera && camera->thirdPersonActive)
        return;
    if (!mainCamTransform) return;
    Transform& view = mainCamTransform->transform();

    const int kx = kickAngle(engine().random());
    const int ky = kickAngle(engine().random());
    const Quaternion target = Quaternion::fromEuler(
        view.localEulerAngles() - Vector3{static_cast<float>(kx), static_cast<float>(ky), 0.0f});

    // Big hits jolt the view more; aiming down the sights steadies it.
    float amount = damage / (painScreenKickAmt * 10.0f);
    if (zoomed && !BlockInHand().zoomIsBlock) amount /= 3.0f;
    if (blockState) amount = kBlockedKick;
    amount = math::clamp(amount, 0.0f, kMaxKick);

    view.setLocalRotation(Quaternion::slerp(view.localRotation(), target, amount));
}

// ---- Healing, hunger and thirst ----

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1.0f || !usableAmount(healAmt, "HealPlayer")) return;
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0.0f && !isHungryThirsty) {
        // A harmful "heal" from a hazard hurts like any damage.
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    RefreshHealthDisplay();
}

void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1.0f || !usableAmount(hungerAmt, "UpdateHunger")) return;
    hungerPoints = std::max(std::min(maxHungerPoints, hungerPoints + hungerAmt), 0.0f);
    writeNeed(hungerPoints, HungerText, HungerText2, HungerGUIText, &HudText::hungerGui);
    lastHungerTime = now();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1.0f || !usableAmount(thirstAmt, "UpdateThirst")) return;
    thirstPoints = std::max(std::min(maxThirstPoints, thirstPoints + thirstAmt), 0.0f);
    writeNeed(thirstPoints, ThirstText, ThirstText2, ThirstGUIText, &HudText::thirstGui);
    lastThirstTime = now();
}

void FPSPlayer::UpdateVitals() {
    if (regenerateHealth && hitPoints < maxRegenHealth && now() > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * engine().time().deltaTime(), false);
    UpdateHungerClock();
    UpdateThirstClock();
}

void FPSPlayer::UpdateHungerClock() {
    if (!usePlayerHunger) {
        if (hungerGuiObjInstance) hungerGuiObjInstance->setActive(false);
        return;
    }
    if (hungerGuiObjInstance) hungerGuiObjInstance->setActive(true);
    if (now() > lastHungerTime + hungerInterval) UpdateHunger(1.0f);
    // Starving: a steady loss of health until fed or dead. Only the living starve: a player
    // already dead (health between 0 and 1) would die a second time.
    if (hungerPoints == maxHungerPoints && now() > lastStarveTime + starveInterval && hitPoints >= 1.0f) {
        HealPlayer(starveDmgAmt, true);
        ShowPainFlash(PainColor);
        if (hitPoints < 1.0f) gameObject().sendMessage("Die");
        timeLastDamaged = now();
        lastStarveTime = now();
    }
}

void FPSPlayer::UpdateThirstClock() {
    if (!usePlayerThirst) {
        if (thirstGuiObjInstance) thirstGuiObjInstance->setActive(false);
        return;
    }
    if (thirstGuiObjInstance) thirstGuiObjInstance->setActive(true);
    if (now() > lastThirstTime + thirstInterval) UpdateThirst(1.0f);
    if (thirstPoints == maxThirstPoints && now() > lastThirstDmgTime + thirstDmgInterval &&
        hitPoints >= 1.0f) {
        HealPlayer(thirstDmgAmt, true);
        ShowPainFlash(PainColor);
        if (hitPoints < 1.0f) Die();
        timeLastDamaged = now();
        lastThirstDmgTime = now();
    }
}

// ---- Death and hits ----

void FPSPlayer::Die() {
    bulletTimeActive = false;
    MovementController* walker = FPSWalkerComponent.get();
    if (otherfx) {
        otherfx->clip = walker && walker->drowning ? dieDrown : die;
        PlayOnce(*otherfx, otherfx->clip);
    }
    if (walker) {
        walker->inputX = 0.0f;
        walker->inputY = 0.0f;
        walker->cancelSprint = true;
    }
    FadeScene(1.0f, false);
    invoke("GameOverFunc", 2.0);
}

void FPSPlayer::UpdateHitTime() {
    hitTime = now();
    hitMarkerState = false;
}

// ---- Displays ----

void FPSPlayer::RefreshHealthDisplay() {
    const int shown = math::roundHalfToEven(hitPoints);
    if (HealthText) HealthText->healthGui = static_cast<float>(shown);
    if (HealthText2.size() > 1 && HealthText2[1]) HealthText2[1]->healthGui = static_cast<float>(shown);
    if (PlayerHealth)
        if (Text* text = PlayerHealth->getComponent<Text>()) text->text = std::to_string(shown);
    if (healthGuiText && HealthText) healthGuiText->color = healthColour(hitPoints, HealthText->textColor);
}

void FPSPlayer::FadeScene(float seconds, bool fadeIn) {
    GameObjectRef faderObject = CopyTemplate(levelLoadFadeObj, Vector3{});
    if (!faderObject) return;
    if (SceneFader* fader = faderObject->getComponent<SceneFader>())
        fader->StartFade(Color::black(), seconds, fadeIn ? FadeDirection::In : FadeDirection::Out);
}

FPSPlayer::GameObjectRef FPSPlayer::CopyTemplate(const GameObjectRef& original, Vector3 position) {
    if (!original) return {};
    GameObject& copy = engine().instantiate(*original, position, transform().rotation());
    copy.setActive(true);
    return copy;
}
