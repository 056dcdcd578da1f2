#pragma once
/// The player's legs: a capsule that walks, sprints, crouches, jumps, falls and lands on the
/// physics world, from the controls of the frame.
///
/// Set-up: on the player object ("FPS Player"), beside its CapsuleCollider (`capsule`) and a
/// kinematic Rigidbody (so thrown grenades, zombies and crates meet the player). The object's
/// origin is the centre of the standing capsule. The camera parent (the object with the
/// MouseLook, a child of the player) is raised and lowered to `midPos`.
///
/// Each frame step (executionOrder::kRig, before the player and the weapon read the flags):
/// 1. Controls: `inputX`/`inputY` from `moveX`/`moveY`, unless the player is dead (hit points
///    below 1) or restarting: then the controls are not read at all and the game's zeroes stand.
/// 2. Crouch while `crouchHold` (standing up waits for head room), sprint while `sprintHold`
///    with forward input (or any input without `forwardSprintOnly`), standing, not `cancelSprint`.
///    `cancelSprint` clears when the sprint input is released. The reload input while sprinting
///    asks the weapon in hand `CheckForReload()`; when a reload begins the sprint ends
///    (`cancelSprint` until the sprint input is released).
/// 3. Moves the capsule with the PhysicsWorld's sweeps (no physics forces act on the player):
///    on the ground it steps up over ledges up to `stepOffset`, slides along walls and follows
///    the floor down (slopes up to `slopeLimit` degrees); in the air it falls under `gravity`,
///    slides along what it meets and lands on any walkable top (floors, crates, box tops).
///    A capsule that starts a step inside something is first freed: stood on the top of a floor
///    it was placed into (up to `stepOffset`), else shoved out sideways (up to 0.2 m a step).
///    A jump (`jumpPress` while grounded) leaves at the speed that reaches `jumpHeight`; it is
///    refused while the player is zoomed unless the weapon in hand `canJumpZoom`.
/// 4. Fall damage on landing: a fall of more than `fallDamageThreshold` (5 m) costs
///    `fallDamagePerMetre` (10) hit points per metre beyond it, through
///    PlayerCharacter::ApplyDamage with no attacker (so it cannot be blocked).
///
/// `hideWeapon` is set by the game for an empty throw-away weapon; the kit clears it when the
/// weapon in hand changes (a switch) or has ammunition in reserve again. (The weapon sets it
/// again in its own frame step while it stays empty, so a switch between two empty throw-away
/// weapons shows it cleared for the steps between the rig and that weapon in one frame.)
///
/// Not built, their flags kept false: prone, swimming and drowning, climbing, holding objects,
/// leaning. At time scale 0 nothing moves and the flags keep their values.
///
/// Queries: the sweeps meet every layer in `collisionMask` that the player object's layer is not
/// switched off from (PhysicsWorld::ignoreLayerCollision), except that layer itself (the
/// player's capsule must not stop itself), and never triggers (pickups).
///
/// Limits: the capsule stands upright (yaw only); the object's scale is taken as 1. Moving
/// platforms do not carry the player. Crouching changes the collider's shape, which rebuilds the
/// player's physics body (twice per crouch).

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/RigLinks.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class CapsuleCollider;
class PhysicsWorld;
struct RaycastHit;

class MovementController : public Component {
public:
    // ---- Movement state, current before the weapon's frame step ----
    /// Sideways / forward movement input of this frame, as the controls give it (about ±2 at
    /// most), positive right / forward. The game zeroes them on death and restart.
    float inputX = 0.0f;
    float inputY = 0.0f;
    /// The sprint is suppressed; the game sets it (death, restart, pickups), the kit clears it
    /// when the sprint input is released.
    bool cancelSprint = false;
    bool holdingBreath = false; ///< under water (no water: always false)
    bool drowning = false;      ///< (no water: always false)
    /// Multiplies every movement speed (the game writes 2 during button bullet time).
    float moveSpeedMult = 1.0f;
    bool proneMove = false; ///< (no prone: always false)
    /// The weapon is put away; set by the game, cleared by the kit (see above).
    bool hideWeapon = false;
    bool lowerGunForClimb = false; ///< (no climbing: always false)
    bool holdingObject = false;    ///< (no carrying: always false)
    /// The player is running or would run as soon as he moves: sprint held and allowed
    /// (standing, not cancelled, not dead).
    bool canRun = false;
    /// Game time at which the last sprint ended.
    float sprintStopTime = -10.0f;
    /// Height modifier of the player, scene units (0: standard height).
    float playerHeightMod = 0.0f;
    /// Sprinting: `canRun` and moving in a sprinting direction at sprint speed.
    bool sprintActive = false;
    /// Reloads may run while sprinting without ending the sprint (a setting; off).
    bool sprintReload = false;
    /// The player moves over the ground or through the air this frame.
    bool moving = false;
    bool prone = false; ///< (no prone: always false)
    bool crouched = false;
    bool grounded = false;
    /// In a jump, from the take-off until the landing.
    bool jumping = false;
    /// How far the player has come down since the highest point of the present time in the
    /// air; 0 on the ground.
    float fallingDistance = 0.0f;
    /// A sprint needs forward input (else any input).
    bool forwardSprintOnly = true;
    bool lowerGunForSwim = false; ///< (no swimming: always false)
    /// The player's capsule, on this object.
    Ref<CapsuleCollider> capsule;
    /// The visible body (carries the BodyModel).
    Ref<GameObject> VisibleBody;
    /// Height of the camera parent above the player's origin now (eased on crouching).
    float midPos = 0.7f;
    /// Height of the camera parent above the player's origin when standing.
    float standingCamHeight = 0.7f;
    bool proneRisen = false; ///< (no prone: always false)

    // ---- Settings ----
    float walkSpeed = 4.0f;
    float sprintSpeed = 7.0f;
    float crouchSpeed = 2.0f;
    /// Metres per second squared, downwards.
    float gravity = 20.0f;
    /// Metres above the take-off a jump reaches.
    float jumpHeight = 1.1f;
    /// How quickly the player reaches the asked speed on the ground and in the air, m/s².
    float groundAcceleration = 40.0f;
    float airAcceleration = 8.0f;
    /// Capsule heights, end to end; crouching keeps the feet where they are.
    float standingHeight = 1.8f;
    float crouchingHeight = 1.2f;
    /// Camera-parent heights per second while crouching or standing up.
    float crouchTransitionSpeed = 4.0f;
    /// Highest ledge walked up without a jump, and the steepest walkable slope in degrees.
    float stepOffset = 0.35f;
    float slopeLimit = 45.0f;
    float fallDamageThreshold = 5.0f;
    float fallDamagePerMetre = 10.0f;
    /// Layers the capsule meets (the player object's own layer is always left out).
    LayerMask collisionMask = kAllLayers;

    int executionOrder() const override { return executionOrder::kRig; }

    /// The sideways velocity the player walks at, m/s: eased towards what the controls ask (a wall
    /// he presses against does not lessen it; `moving` tells whether he gets anywhere).
    Vector3 velocity() const { return velocity_; }
    RigLinks& links() { return links_; }

protected:
    void start() override;
    void update() override;

private:
    struct CapsuleSpan {
        Vector3 bottom; // centre of the lower cap
        Vector3 top;    // centre of the upper cap
        float radius;
    };

    void readControls(float deltaTime);
    void clearHideWeapon();
    void updateCrouch();
    void updateSprint(const PlayerControlState& controls, bool inputAllowed);
    void moveOnGround(Vector3 displacement);
    void moveInAir(Vector3 displacement, float deltaTime);
    void land();
    void easeCamera(float deltaTime);

    /// Moves the capsule by `displacement`, sliding along what it meets (level: along walls only,
    /// never lifted); returns how many hits it wrote (at most `maxHits`).
    int slide(Vector3 displacement, RaycastHit* hits, int maxHits, bool level);
    /// A level walk; returns how far the player got sideways.
    float walkLevel(Vector3 displacement);
    /// The capsule can stand on what it met below (a walkable surface, or the top of an edge).
    bool standsOn(const RaycastHit& hit);
    /// How far the capsule can travel along the unit direction, up to `distance`, keeping its skin.
    float freeDistance(Vector3 direction, float distance, RaycastHit* hitOut = nullptr);
    bool hasRoomToStand();
    void liftOutOfFloor();
    void setCapsuleHeight(float height);
    CapsuleSpan span(Vector3 position, float height) const;
    LayerMask queryMask() const;
    bool walkable(Vector3 normal) const;
    PhysicsWorld* world() const;

    RigLinks links_;
    Ref<GameObject> cameraParent_;
    Ref<Component> lastWeapon_;
    PlayerControlState controls_;
    Vector3 velocity_; // horizontal part eased towards the asked velocity
    float verticalSpeed_ = 0.0f;
    float highestAirY_ = 0.0f; // highest point of the present time in the air
    float capsuleHeight_ = 1.8f;
    bool wantsCrouch_ = false;
    bool warnedNoWorld_ = false;
    bool warnedBadInput_ = false;
};

} // namespace platform
