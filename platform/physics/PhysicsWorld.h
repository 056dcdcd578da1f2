#pragma once
/// The physics service: colliders, rigid bodies, triggers and queries on Bullet.
///
/// Provide it once per engine, before the scene is built:
///   engine.provide(std::make_unique<PhysicsWorld>(engine));
/// Colliders and rigid bodies join it by themselves (see Collider.h and Rigidbody.h).
///
/// Each fixed step of the engine (its `fixedStep` hook, after the components' fixed steps) the
/// world: pushes into Bullet the poses of the colliders whose transforms moved, steps Bullet by
/// exactly the engine's step (no substeps: the engine's fixed step is the clock, and bullet time
/// shortens it), writes the poses of dynamic bodies back into their transforms, and then delivers
/// trigger enters.
///
/// Queries see the transforms as they are when the query is made, under this rule:
/// - at every step, and at the first query after a step or in a new frame, the world pushes
///   into Bullet every change to a collider's transform since it last looked;
/// - a further query in the same frame pushes only the changes to colliders that moved in the
///   last second (kMoverFrames frames): walking zombies and the player, not the level's walls.
/// So a collider at rest for a while that is moved after this frame's first query is seen by
/// the next frame's queries, or at once after syncTransforms(). Layers are re-read at steps
/// only. The world follows its colliders' transforms (see Transform.h), so it looks only at
/// those written since it last looked, and at those of their children: a collider that did not
/// move costs nothing.
///
/// Trigger enters: when a collider starts overlapping a trigger collider (a confirmed contact,
/// not bounding boxes), every component of the trigger's object gets onTriggerEnter(other), then
/// every component of the other collider's object gets onTriggerEnter(trigger). Once per entry:
/// again only after the two have parted (or one was disabled) and meet anew. As in the physics of
/// common game engines, at least one of the two objects needs a Rigidbody (kinematic counts):
/// a static trigger lying on the static floor reports nothing. Two triggers never report.
///
/// Collision switches: the layer matrix (ignoreLayerCollision) and ignored collider pairs
/// (ignoreCollision) decide which bodies touch and which triggers report. Queries are not
/// affected by them, only by their mask.
///
/// Bad input (NaN or infinite numbers, zero-length directions, negative lengths or radii, layer
/// numbers outside 0..31) makes the call do nothing (queries return no hit); each kind of mistake
/// is logged once as a warning.
///
/// Limits: main thread only (Bullet is built without thread safety). Float precision: keep
/// levels within a few kilometres of the origin. Ignoring a pair of colliders that belong to
/// compound bodies ignores the two bodies as a whole.

#include "platform/core/EngineHooks.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/internal/IgnoredColliderPairs.h"
#include "platform/physics/internal/LayerCollisionMatrix.h"
#include "platform/physics/internal/OnceWarnings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

namespace internal {
struct BulletHit;
class BulletScene;
class PhysicsBody;
class TriggerTracker;
enum class Motion : unsigned char;
} // namespace internal

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
};

class PhysicsWorld : public EngineHooks {
public:
    /// Frames a collider stays on the list of movers re-read before every query.
    static constexpr std::int64_t kMoverFrames = 60;

    explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const { return gravity_; }
    /// Applies to every body that uses gravity; NaN or infinite values are refused.
    void setGravity(Vector3 gravity);

    // ---- Queries ----

    /// The closest collider on the ray from `origin` along `direction` (any length, not zero)
    /// within `maxDistance`. A ray starting inside a collider does not meet that collider.
    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      TriggerHits triggers = TriggerHits::Collide);
    /// Every collider on the ray, nearest first, each once.
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       TriggerHits triggers = TriggerHits::Collide);
    /// The same into `hits` (cleared first), which keeps its memory from call to call: a caller
    /// asking every frame allocates nothing once it has had its longest answer.
    void raycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                    LayerMask mask = kDefaultRaycastLayers, TriggerHits triggers = TriggerHits::Collide);
    /// The first collider met by a sphere of `radius` moved from `origin` along `direction`.
    /// Bullet's own sweep misses a collider the sphere starts in when it moves away from it, and
    /// hits it at distance 0 otherwise; this sweep reports every collider it starts in at
    /// distance 0 (the deepest one when several), with the point on that collider and the normal
    /// pushing out of it. A radius of 0 casts a ray.
    std::optional<RaycastHit> sphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         TriggerHits triggers = TriggerHits::Collide);
    /// The same with a capsule whose cap centres are `point1` and `point2`.
    std::optional<RaycastHit> capsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                          float maxDistance, LayerMask mask = kDefaultRaycastLayers,
                                          TriggerHits triggers = TriggerHits::Collide);
    /// Colliders overlapping the sphere (touching counts), each once, in no particular order.
    /// The default mask is every layer (blasts reach everything), unlike the casts.
    std::vector<Collider*> overlapSphere(Vector3 center, float radius, LayerMask mask = kAllLayers,
                                         TriggerHits triggers = TriggerHits::Collide);
    /// The same into `found` (cleared first), which keeps its memory from call to call.
    void overlapSphere(Vector3 center, float radius, std::vector<Collider*>& found,
                       LayerMask mask = kAllLayers, TriggerHits triggers = TriggerHits::Collide);
    /// True when some collider overlaps the capsule whose cap centres are the two points.
    bool checkCapsule(Vector3 point1, Vector3 point2, float radius, LayerMask mask = kDefaultRaycastLayers,
                      TriggerHits triggers = TriggerHits::Collide);

    // ---- Collision switches ----

    /// Bodies on the two layers stop (or start again) touching each other; contacts in progress
    /// end at once. Symmetric; a layer may ignore itself.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;
    /// The two colliders stop (or start again) touching each other, e.g. a thrown grenade and
    /// the thrower's capsule. Kept until undone or one of them is removed.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool getIgnoreCollision(const Collider& a, const Collider& b) const;

    /// Pushes every moved transform into Bullet now (see the rule above).
    void syncTransforms();

    /// The lowest point of the solid colliders that do not fall (static and kinematic ones: the
    /// level's ground and walls, and what is moved by hand), or nothing in a world without any.
    /// A body below it has nothing left to land on. Read as Bullet has them (see syncTransforms).
    std::optional<float> lowestFixedPoint();

    /// Physics steps taken since the world was made.
    std::int64_t stepCount() const { return stepCount_; }
    /// Bullet objects in the world, those waiting to be built included (a compound body counts
    /// once, each trigger and each static collider once).
    std::size_t bodyCount();

    void fixedStep(Engine& engine, float step) override;

private:
    friend class Collider;
    friend class Rigidbody;

    // Notices from the components.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderDestroyed(Collider& collider);
    void rigidbodyEnabled(Rigidbody& rigidbody);
    void rigidbodyDisabled(Rigidbody& rigidbody);
    void warnOnce(std::string_view kind, std::string_view message) { warnings_.warn(kind, message); }

    // Bodies (PhysicsWorldBodies.cpp).
    void requestBuild(GameObject& object);
    /// Builds the bodies of objects whose colliders or rigid body changed.
    void buildPending();
    void rebuildObject(GameObject& object);
    void createBody(GameObject& object, const std::vector<Collider*>& colliders, Rigidbody* rigidbody,
                    bool trigger);
    void removeBody(internal::PhysicsBody& body);
    /// Keeps a removed body for its Rigidbody's return, or lets it go.
    void park(std::unique_ptr<internal::PhysicsBody> body);
    /// The parked body of `rigidbody` made fit for `colliders` again, or null.
    std::unique_ptr<internal::PhysicsBody> unpark(const std::vector<Collider*>& colliders,
                                                  Rigidbody& rigidbody, internal::Motion motion);
    void addToBullet(internal::PhysicsBody& body);
    void removeFromBullet(internal::PhysicsBody& body);
    /// New layer group and mask; the body's contacts are found afresh.
    void refilter(internal::PhysicsBody& body);
    void setMotion(internal::PhysicsBody& body, internal::Motion motion);
    void applyRigidbodySettings(internal::PhysicsBody& body);
    /// Wakes the sleeping dynamic bodies whose bounds meet the body's.
    void wakeBodiesNear(const internal::PhysicsBody& body);
    static void wake(internal::PhysicsBody& body);

    // Keeping Bullet and the transforms in step (PhysicsWorld.cpp).
    void prepareQuery();
    void fullSync(bool atStep);
    void syncMovers();
    void follow(internal::PhysicsBody& body);
    void unfollow(internal::PhysicsBody& body);
    /// Puts on this sync's list the bodies of the transforms written since the world last
    /// looked; with `moversOnly`, the others wait for the next full sync.
    void queueWrittenBodies(bool moversOnly);
    void queueFollowedBelow(Transform& transform, bool moversOnly);
    void queue(internal::PhysicsBody& body, bool moversOnly);
    /// The movers after a full sync: those that moved in the last kMoverFrames frames.
    void refreshMovers(std::int64_t frame);
    /// Pushes a moved transform into Bullet; the layer is re-read at steps only.
    void syncBody(internal::PhysicsBody& body, std::int64_t frame, bool atStep);
    void moveBody(internal::PhysicsBody& body, Vector3 position, Quaternion rotation, Vector3 scale,
                  std::int64_t frame, bool atStep);
    void writeBackDynamicBodies();
    void clampAngularVelocities();
    void deliverTriggerEnters();

    Engine& engine_;
    Vector3 gravity_;
    float step_ = 0.02f; // the latest fixed step, for drag
    internal::LayerCollisionMatrix layers_;
    internal::IgnoredColliderPairs ignoredPairs_; // before bullet_: its pair filter reads it
    std::unique_ptr<internal::BulletScene> bullet_;
    std::vector<std::unique_ptr<internal::PhysicsBody>> bodies_;
    std::vector<internal::PhysicsBody*> rigidBodies_; // the solid bodies of Rigidbody objects
    std::vector<internal::PhysicsBody*> movers_;      // in the order of bodies_ at the last full sync
    struct Followed {
        Transform* transform = nullptr;
        std::vector<internal::PhysicsBody*> bodies;
    };
    std::vector<Followed> followed_; // by the transforms' follow slots; slot 0 is none
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Transform*> written_;                  // taken from the engine at a sync
    std::vector<internal::PhysicsBody*> toSync_;       // the sync under way
    std::vector<internal::PhysicsBody*> deferred_;     // written, waiting for a full sync
    std::vector<internal::PhysicsBody*> layerChanged_; // waiting for a step
    std::vector<internal::BulletHit> rayHits_;         // raycastAll's scratch list
    std::vector<internal::BulletHit> overlapHits_;     // overlapSphere's scratch list
    std::vector<Ref<GameObject>> pendingBuilds_;
    // Scratch lists of buildPending and rebuildObject, kept so a pooled object's return costs
    // no memory.
    std::vector<Ref<GameObject>> building_;
    std::vector<GameObject*> buildingObjects_;
    std::vector<Collider*> objectColliders_;
    std::vector<Collider*> bodyColliders_;
    std::vector<Collider*> oneCollider_;
    /// Solid bodies of Rigidbody objects that went inactive, out of Bullet: a pooled shell handed
    /// out again gets its old body back instead of a new one. Dropped once their Rigidbody is gone.
    std::vector<std::unique_ptr<internal::PhysicsBody>> parked_;
    std::unique_ptr<internal::TriggerTracker> triggers_;
    internal::OnceWarnings warnings_;
    std::int64_t stepCount_ = 0;
    std::optional<float> lowestFixedPoint_; // valid while lowestFixedPointKnown_
    bool lowestFixedPointKnown_ = false;
    std::int64_t syncedFrame_ = -1;
    std::int64_t syncedStep_ = -1;
};

} // namespace platform
