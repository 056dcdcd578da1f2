/*
 * Runs the player's view: field of view, recovery from kicks and the mapping from world to screen.
 * lateUpdate takes over changed settings, eases the field of view towards what targetFov gives,
 * then levels the camera's local turn. Before that, awake fills in a missing player object and
 * start resolves the rig links that targetFov reads.
 */
#include "platform/kit/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/SceneContract.h"
#include "platform/prefs/DeviceSettings.h"

#include <cmath>

namespace platform {

CameraController* CameraController::main(Engine& engine) {
    if (GameObject* tagged = engine.findWithTag(scene::kMainCameraTag))
        if (auto* camera = tagged->getComponent<CameraController>()) return camera;
    return engine.findObjectOfType<CameraController>();
}

void CameraController::awake() {
    // A player object set by the scene wins over both lookups.
    if (playerObj) return;
    if (auto* movement = gameObject().getComponentInParent<MovementController>())
        playerObj = &movement->gameObject();
    else if (GameObject* named = engine().find(scene::kPlayerName))
        playerObj = named;
}

void CameraController::start() {
    links_.resolve(gameObject());
    followPlayersFieldOfView();
    // A starting value that is zero, negative or not finite would break the projection, so 65
    // takes its place.
    if (!std::isfinite(defaultFov) || defaultFov <= 0.0f) defaultFov = 65.0f;
    fieldOfView = defaultFov;
}

void CameraController::followPlayersFieldOfView() {
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    // Comparing revisions means defaultFov is rewritten only after the settings change; a value
    // set by other code holds until then.
    if (!settings || settings->revision() == settingsRevision_) return;
    settingsRevision_ = settings->revision();
    defaultFov = settings->values().fieldOfView;
}

Vector3 CameraController::worldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const {
    const Transform& view = transform();
    const Vector3 local = view.rotation().inverse() * (worldPoint - view.position());
    // The negated test also catches a depth that is not a number, and it keeps zero depth away
    // from the divisions below.
    if (!(local.z > 0.0f)) return {screenSize.x * 0.5f, screenSize.y * 0.5f, local.z};
    // Half the height of the view at that depth: at 90 degrees and 2 m ahead it is 2 m, so a point
    // 1 m above the axis lands at 0.75 of the screen height.
    const float halfHeight = std::tan(fieldOfView * 0.5f * math::kDegToRad) * local.z;
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float halfWidth = halfHeight * aspect;
    return {(local.x / halfWidth * 0.5f + 0.5f) * screenSize.x,
            (local.y / halfHeight * 0.5f + 0.5f) * screenSize.y, local.z};
}

float CameraController::targetFov() const {
    if (!links_.playerZoomed()) return defaultFov;
    KitWeapon* weapon = links_.weaponInHand();
    if (!weapon) return defaultFov;
    const float zoomFov = weapon->handling().zoomFOV;
    // A weapon without a sane zoom keeps the normal view rather than a broken one.
    return std::isfinite(zoomFov) && zoomFov > 0.0f && zoomFov < 180.0f ? zoomFov : defaultFov;
}

void CameraController::lateUpdate() {
    // After every frame step: the player has decided the zoom, the weapon and the hits have kicked.
    followPlayersFieldOfView();
    const float deltaTime = engine().time().deltaTime();
    if (deltaTime <= 0.0f) {
        // Stopped (a settings panel open): a new field of view shows at once.
        if (!links_.playerZoomed()) fieldOfView = defaultFov;
        return;
    }
    const float target = targetFov();
    // At 10 per second and 1/60 s about 15% of the gap closes: from 65 towards 40 the first frame
    // gives about 61.2.
    fieldOfView += (target - fieldOfView) * (1.0f - std::exp(-zoomSpeed * deltaTime));
    // The easing alone only creeps closer, so the last hundredth of a degree is skipped.
    if (std::fabs(target - fieldOfView) < 0.01f) fieldOfView = target;

    // Level means no local rotation at all, so any lasting turn this object is given would be
    // eased away too; such a turn belongs on a parent.
    const Quaternion kicked = transform().localRotation();
    transform().setLocalRotation(
        Quaternion::slerp(kicked, Quaternion::identity(), 1.0f - std::exp(-kickReturnSpeed * deltaTime)));
}

} // namespace platform
