// The aiming aids and the use ray: the crosshair's size, visibility, see-through and place, the
// hit marker, and what the player can do with what is right in front of him: pick it up, use it,
// stab it in the back or give it an order.

#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/device/Device.h"
#include "platform/kit/AimController.h"
#include "platform/kit/AmmoPickup.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/LimbDamage.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/SceneContract.h"
#include "platform/kit/WeaponPickup.h"
#include "platform/kit/WeaponPivotController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/HudTextureElement.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"

#include <algorithm>

using namespace platform;

namespace {

// A hit is confirmed on screen this long.
constexpr float kHitMarkerSeconds = 0.3f;
// The crosshair comes back this long after zooming out, once the view has settled.
constexpr float kCrosshairAfterZoomSeconds = 0.2f;
// A tap on use: down and up within this time.
constexpr float kUseTapSeconds = 0.4f;
// No use while the sprint has just ended (the weapon is still coming down).
constexpr float kUseAfterSprintSeconds = 0.4f;
// Move orders to followers no closer together than this.
constexpr float kMoveCommandSpacing = 0.5f;
constexpr float kMoveCommandReach = 500.0f;
constexpr float kCrosshairRayLength = 100.0f;
// Where the crosshair points when the weapon's aim meets nothing.
constexpr float kFarAimDistance = 2000.0f;
// How quickly the crosshair follows its target, per second of smoothed frame time.
constexpr float kCrosshairFollowRate = 80.0f;
constexpr float kThirdPersonRayOffset = 0.5f;
constexpr float kHitmarkerAlpha = 0.2f;
constexpr int kGroundLayer = 0;
constexpr int kWalkableLayer = 10;
constexpr int kNpcLayer = scene::kNpcLayer;
constexpr int kPlayerFaction = 1;
constexpr float kUsedPressTime = -8.0f;
const Vector3 kScreenCentre{0.5f, 0.5f, 0.0f};

} // namespace

// ---- Helpers ----

Vector2 FPSPlayer::ScreenSize() const {
    if (const Device* device = engine().service<Device>())
        return {static_cast<float>(device->screenWidth()), static_cast<float>(device->screenHeight())};
    return {static_cast<float>(Device::kDefaultScreenWidth),
            static_cast<float>(Device::kDefaultScreenHeight)};
}

bool FPSPlayer::CastUseRay(Vector3 origin, Vector3 direction, float length) {
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    std::optional<RaycastHit> met;
    if (physics && direction.sqrMagnitude() > 0.0f)
        met = physics->raycast(origin, direction, length, rayMask);
    hit = met ? *met : RaycastHit{};
    hitCollider = hit.collider;
    return met.has_value();
}

Vector3 FPSPlayer::UseRayOrigin() const {
    if (!mainCamTransform) return transform().position();
    const Transform& view = mainCamTransform->transform();
    const CameraController* camera = CameraControlComponent.get();
    if (camera && camera->thirdPersonActive)
        return view.position() +
               view.forward() * (camera->zoomDistance + camera->currentDistance + kThirdPersonRayOffset);
    return view.position();
}

Vector3 FPSPlayer::UseRayDirection(const KitWeapon* weapon) const {
    const Vector3 viewForward =
        mainCamTransform ? mainCamTransform->transform().forward() : transform().forward();
    const CameraController* camera = CameraControlComponent.get();
    if ((camera && camera->thirdPersonActive) || !weapon) return viewForward;
    return weapon->aiming().weaponLookDirection;
}

NpcBrain* FPSPlayer::NpcUnderRay(GameObject& object) const {
    if (object.layer() != kNpcLayer) return nullptr;
    if (NpcBrain* brain = object.getComponent<NpcBrain>()) return brain;
    if (const LimbDamage* limb = object.getComponent<LimbDamage>()) return limb->brain();
    return nullptr;
}

void FPSPlayer::UpdateReticle(bool reticleType) {
    HudTextureElement* crosshair = CrosshairGuiTexture.get();
    if (reticleType) {
        if (crosshair) {
            crosshair->texture = aimingReticle;
            crosshair->color = reticleColor;
        }
        crosshairTextureState = false;
    } else {
        if (crosshair) {
            crosshair->texture = pickupTex;
            crosshair->color = pickupReticleColor;
        }
        crosshairTextureState = true;
    }
}

// ---- Crosshair and hit marker ----

void FPSPlayer::UpdateCrosshairRect() {
    const float screenWidth = ScreenSize().x;
    const float size = crosshairSize * screenWidth;
    if (oldWidth == screenWidth && crossRect.width == size) return;
    // A square a fixed share of the screen wide, centred on its point.
    crossRect.width = size;
    crossRect.height = size;
    crossRect.x = -size / 2.0f;
    crossRect.y = -size / 2.0f;
    if (CrosshairGuiTexture) CrosshairGuiTexture->pixelInset = crossRect;
    if (hitmarkerGuiTexture) hitmarkerGuiTexture->pixelInset = crossRect;
    oldWidth = screenWidth;
}

void FPSPlayer::UpdateHitmarker() {
    HudTextureElement* marker = hitmarkerGuiTexture.get();
    if (now() < hitTime + kHitMarkerSeconds) {
        // A melee weapon feels its hits; it gets no marker.
        const KitWeapon* weapon = WeaponBehaviorComponent.get();
        const WeaponHandling handling = weapon ? weapon->handling() : WeaponHandling{};
        const bool melee = weapon && (handling.meleeSwingDelay != 0.0f || handling.meleeActive);
        if (!hitMarkerState && !melee) {
            if (marker) marker->setEnabled(true);
            if (hitmarkfx && hitMarker) hitmarkfx->playOneShot(hitMarker, 1.0f);
            hitMarkerState = true;
        }
    } else {
        hitMarkerState = false;
        if (marker) marker->setEnabled(false);
    }
}

void FPSPlayer::UpdateCrosshairVisibility() {
    const KitWeapon* weapon = CurrentWeapon();
    if (!weapon) return;
    const WeaponAiming aim = weapon->aiming();
    const WeaponHandling handling = weapon->handling();
    const bool blockWeapon = weapon->blocking().zoomIsBlock;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const bool shown =
        (!reloading && (!zoomed || (dzAiming && !blockWeapon) || aim.showZoomedCrosshair)) || thirdPerson;
    const float time = now();

    if (shown) {
        // Back once the reload is over and the view has settled after zooming out.
        const bool reloadOver =
            aim.bulletsPerClip == aim.bulletsToReload || aim.reloadLastStartTime + aim.reloadLastTime < time;
        if (reloadOver && time > zoomStopTime + kCrosshairAfterZoomSeconds && !crosshairVisibleState) {
            if (CrosshairGuiTexture) CrosshairGuiTexture->setEnabled(true);
            crosshairVisibleState = true;
        }
    } else if ((handling.meleeSwingDelay == 0.0f || blockWeapon) && !handling.unarmed &&
               crosshairVisibleState) {
        if (CrosshairGuiTexture) CrosshairGuiTexture->setEnabled(false);
        crosshairVisibleState = false;
    }
}

void FPSPlayer::UpdateReticleAlpha() {
    const KitWeapon* weapon = CurrentWeapon();
    float alpha = 0.0f;
    if (crosshairEnabled && weapon && weapon->aiming().showAimingCrosshair) {
        const WeaponPivotController* pivot = WeaponPivotComponent.get();
        const bool deadzoneZooming = pivot && pivot->deadzoneZooming;
        const bool deadzoneLooking = pivot && pivot->deadzoneLooking;
        const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
        // The faint and the half reticle each stand for several states of the aim, in this order.
        // NOLINTBEGIN(bugprone-branch-clone)
        if (!deadzoneZooming)
            alpha = deadzoneLooking ? 0.5f : 0.25f;
        else if (thirdPerson)
            alpha = 0.25f;
        else if (zoomed)
            alpha = 0.5f;
        else if (pivot->swayLeadingMode)
            alpha = 0.25f;
        // NOLINTEND(bugprone-branch-clone)
    }
    reticleColor.a = alpha;
    if (CrosshairGuiTexture) CrosshairGuiTexture->color = reticleColor;
}

// ---- Use button and use ray ----

void FPSPlayer::UpdateUseButton() {
    const bool held = InputComponent && InputComponent->useHold;
    if (held) {
        if (!useState) {
            usePressTime = now();
            objToPickup = hitCollider;
            useState = true;
        }
    } else {
        if (useState) {
            useReleaseTime = now();
            useState = false;
        }
        pressButtonUpState = false;
    }
}

void FPSPlayer::UpdateUseRay() {
    const bool useHold = InputComponent && InputComponent->useHold;
    // Every way through ends here: the button's state is remembered for the next frame.
    const auto closing = [&] { pickUpBtnState = !useHold; };
    const KitWeapon* weapon = CurrentWeapon();
    MovementController* walker = FPSWalkerComponent.get();
    const float time = now();

    // Busy hands: reloading, switching, carrying, sprinting or just out of a sprint.
    const bool busy = (IronsightsComponent && IronsightsComponent->reloading) ||
                      (weapon && weapon->aiming().lastReload) ||
                      (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) ||
                      (walker && (walker->holdingObject || (walker->canRun && walker->inputY != 0.0f) ||
                                  !(time > walker->sprintStopTime + kUseAfterSprintSeconds)));
    if (busy) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        closing();
        return;
    }

    const float reach = reachDistance + (walker ? walker->playerHeightMod : 0.0f);
    if (!CastUseRay(UseRayOrigin(), UseRayDirection(weapon), reach)) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        // Nothing within reach: a far point on the ground is where followers are sent. Only a
        // fresh press of the use button sends them, so only then is the long ray worth casting
        // (the use ray has already brought the physics up to date this frame).
        if (time > moveCommandedTime + kMoveCommandSpacing && mainCamTransform && pickUpBtnState && useHold) {
            PhysicsWorld* physics = engine().service<PhysicsWorld>();
            const Vector3 direction = UseRayDirection(weapon);
            std::optional<RaycastHit> far;
            if (physics && direction.sqrMagnitude() > 0.0f)
                far = physics->raycast(mainCamTransform->transform().position(), direction, kMoveCommandReach,
                                       rayMask);
            hit2 = far ? *far : RaycastHit{};
            const int layer = far && far->gameObject ? far->gameObject->layer() : -1;
            if (layer == kWalkableLayer || layer == kGroundLayer) {
                if (NpcRegistry* registry = NPCRegistryComponent.get())
                    registry->MoveFolowingNpcs(hit2.point);
                moveCommandedTime = time;
                pickUpBtnState = false;
            }
        }
        closing();
        return;
    }

    GameObject& object = *hit.gameObject;
    // A melee weapon may backstab a living NPC that has its back to the player.
    NpcBrain* npc = NpcUnderRay(object);
    if (npc) AIComponent = npc;
    canBackstab = weapon && weapon->handling().meleeSwingDelay > 0.0f && npc && npc->playerIsBehind &&
                  npc->hitPoints() > 0.0f;

    if (object.compareTag(scene::kUsableTag)) {
        // A tap: down and up within the tap time, on the collider it went down on.
        if (pickUpBtnState && usePressTime - useReleaseTime < kUseTapSeconds &&
            time < usePressTime + kUseTapSeconds && objToPickup && objToPickup == hitCollider) {
            GameObject* player = &gameObject();
            object.sendMessageUpwards("PickUpItem", player);
            object.sendMessageUpwards("ActivateObject");
            pickUpBtnState = false;
            if (walker) walker->cancelSprint = true;
            objToPickup.reset();
            usePressTime = kUsedPressTime;
        }
        if (pickUpBtnState) ChooseUsableReticle(object);
        UpdateReticle(false);
        closing();
        return;
    }

    objToPickup.reset();
    if (npc) {
        if (npc->factionNum != kPlayerFaction || !npc->followOnUse || !npc->enabled()) {
            UpdateReticle(true);
            closing();
            return;
        }
        pickupTex = pickupReticle;
        UpdateReticle(false);
        if (pickUpBtnState && useHold) CommandNpcUnderRay(*npc);
        closing();
        return;
    }
    if (crosshairTextureState) UpdateReticle(true);
    closing();
}

void FPSPlayer::ChooseUsableReticle(GameObject& usable) {
    std::string candidate;
    if (const WeaponPickup* pickup = usable.getComponentInParent<WeaponPickup>()) {
        candidate = pickup->weaponPickupReticle;
        PlayerWeapons* weapons = PlayerWeaponsComponent.get();
        if (KitWeapon* weapon = weapons ? weapons->weaponAt(pickup->weaponNumber) : nullptr) {
            const bool full = weapons->maxWeapons == weapons->totalWeapons && weapon->addsToTotalWeapons();
            const bool newWeapon = !weapon->haveWeaponFlag() && !weapon->dropWillDupeFlag();
            if (full && newWeapon) {
                // Taking it means giving up the weapon in hand.
                if (useSwapReticle) {
                    pickupTex = swapReticle;
                    return;
                }
            } else if (!newWeapon && !pickup->removeOnUse) {
                // Owned already, and it stays: nothing to take.
                pickupTex = noPickupReticle;
                return;
            }
        }
    } else if (const HealthPickup* health = usable.getComponentInParent<HealthPickup>()) {
        candidate = health->healthPickupReticle;
    } else if (const AmmoPickup* ammo = usable.getComponentInParent<AmmoPickup>()) {
        candidate = ammo->ammoPickupReticle;
    } else {
        pickupTex = pickupReticle;
        return;
    }
    pickupTex = candidate.empty() ? pickupReticle : candidate;
}

void FPSPlayer::CommandNpcUnderRay(NpcBrain& npc) {
    npc.CommandNPC();
    pickUpBtnState = false;
    if (MovementController* walker = FPSWalkerComponent.get()) walker->cancelSprint = true;
}

// ---- Crosshair placement, after every frame step ----

void FPSPlayer::PlaceCrosshair() {
    const bool lookDeadzone = MouseLookComponent && MouseLookComponent->dzAiming;
    Vector3 target = kScreenCentre;
    const KitWeapon* weapon = WeaponBehaviorComponent.get();
    if ((lookDeadzone || raycastCrosshair) && weapon && !weapon->handling().unarmed && mainCamTransform) {
        // The crosshair shows where the weapon really points.
        const WeaponAiming aim = weapon->aiming();
        const Vector2 screen = ScreenSize();
        const CameraController* camera = CameraControlComponent.get();
        Vector3 aimPoint;
        if (CastUseRay(mainCamTransform->transform().position(), aim.weaponLookDirection,
                       kCrosshairRayLength)) {
            aimPoint = hit.point;
        } else {
            const Vector3 pivotForward =
                WeaponPivotComponent ? WeaponPivotComponent->childForward() : aim.weaponLookDirection;
            aimPoint = aim.origin + pivotForward * kFarAimDistance;
        }
        if (camera) {
            camCrosshairPos = camera->worldToScreenPoint(aimPoint, screen);
            target = {camCrosshairPos.x / screen.x, camCrosshairPos.y / screen.y, 0.0f};
        }
    }
    crosshairPos = target;

    const float follow = std::min(1.0f, engine().time().smoothDeltaTime() * kCrosshairFollowRate);
    if (GameObject* crosshair = CrosshairGuiObjInstance.get()) {
        Transform& place = crosshair->transform();
        place.setPosition(Vector3::lerp(place.position(), crosshairPos, follow));
        if (GameObject* marker = hitmarkerGuiObjInstance.get())
            marker->transform().setPosition(place.position());
    }
    hitmarkerColor.a = kHitmarkerAlpha;
    if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = hitmarkerColor;
}
