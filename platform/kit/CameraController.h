#pragma once
/// The player's first-person camera: sits on the main camera object (tagged "MainCamera", a child
/// of the MouseLook object), names the weapons holder (`weaponObj`) and the player object
/// (`playerObj`) for the weapons, and eases its field of view towards the zoom field of view of
/// the weapon in hand while the player is zoomed, back to `defaultFov` otherwise. Kicks the game
/// gives the camera (a hit, a recoil jolt: the object's local rotation) ease back to level.
///
/// `defaultFov` follows the player's field-of-view setting (DeviceSettings) when the engine has
/// one, at start and whenever it changes; while time stands still a change shows at once.
///
/// The engine has no camera of its own yet: the renderer reads `fieldOfView` and
/// `nearClipPlane` here, and the view from this object's transform.
///
/// Third-person view is not built: `thirdPersonActive` and `rotating` stay false and the
/// distances 0. That is where an orbiting camera behind the player would go.
///
/// Limits: one main camera per scene; the kick easing also pulls at camera clips the weapons
/// play on this object (a tenth of their turn per frame at 60 frames a second); the field of view eases at
/// `zoomSpeed` towards its target (exponential), it does not follow a weapon switch half way through a zoom
/// any faster.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/RigLinks.h"

#include <cstdint>

namespace platform {

class Engine;
class GameObject;

class CameraController : public Component {
public:
    /// The weapons holder: the weapon objects are its children, its audio sources their sounds.
    Ref<GameObject> weaponObj;
    /// The player object ("FPS Player"); filled in when the scene leaves it empty.
    Ref<GameObject> playerObj;
    /// Third-person view (not built: always false).
    bool thirdPersonActive = false;
    /// Third person: how far the camera sits behind the player's head while zoomed / now
    /// (always 0 in first person).
    float zoomDistance = 0.0f;
    float currentDistance = 0.0f;
    /// The third-person camera is being turned round the player (never in first person).
    bool rotating = false;

    /// Vertical field of view now, degrees.
    float fieldOfView = 65.0f;
    /// Field of view while not zoomed, degrees.
    float defaultFov = 65.0f;
    /// How quickly the field of view follows its target (per second, exponential).
    float zoomSpeed = 10.0f;
    /// How quickly a camera kick eases back to level (per second, exponential).
    float kickReturnSpeed = 6.0f;
    /// Near clip distance of the view, metres.
    float nearClipPlane = 0.05f;

    int executionOrder() const override { return executionOrder::kRig; }

    /// The main camera's controller: the one on the object tagged "MainCamera", else the first
    /// one found; null when there is none.
    static CameraController* main(Engine& engine);

    /// The field of view this frame eases towards.
    float targetFov() const;
    /// Where a world point shows on a screen of `screenSize` pixels seen through this camera
    /// (its transform, `fieldOfView` vertical): x from the left edge, y from the bottom edge, in
    /// pixels, and z the distance in front of the camera along its forward axis.
    /// Limits: a point at or behind the camera (z <= 0) has no place on the screen; its x and y
    /// are then those of the screen centre. The camera's scale is ignored.
    Vector3 worldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const;
    RigLinks& links() { return links_; }

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;

private:
    void followPlayersFieldOfView();

    RigLinks links_;
    std::uint64_t settingsRevision_ = 0;
};

} // namespace platform
