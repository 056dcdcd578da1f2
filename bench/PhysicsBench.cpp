// Cost of the physics layer beside bare Bullet on the same scenes: closest-hit rays and sphere
// sweeps in a level of 500 colliders, and the physics step of a level through Engine::runFrame.
// Each "Bare" benchmark builds the scene directly on Bullet with the same shapes and settings,
// so the difference between a pair is what our layer adds.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kZombieLayer = 13;
constexpr float kZombieRadius = 0.35f;
constexpr float kZombieHeight = 1.8f;

// ---------------------------------------------------------------------------------------------
// The level, as plain numbers both builders read.

struct StaticBox {
    Vector3 center;
    Vector3 size;
};
struct Mover {
    Vector3 center; // of its circle
    float radius;
    float phase;
};
struct Loose {
    Vector3 position;
    bool round; // a barrel (sphere) or a crate (box)
};
struct Level {
    std::vector<StaticBox> boxes;
    std::vector<Vector3> zombies; // capsules standing still, for the query benchmarks
    std::vector<Mover> movers;    // capsules walking circles, for the step benchmark
    std::vector<Loose> loose;     // dynamic bodies
};

/// An 80 x 80 m yard: a floor, walls around it, and crates and pillars scattered inside.
Level makeLevel(int boxes, int zombies, int movers, int loose) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-38.0f, 38.0f);
    std::uniform_real_distribution<float> side(0.5f, 3.0f);
    Level level;
    level.boxes.push_back({{0, -0.5f, 0}, {80, 1, 80}});
    level.boxes.push_back({{0, 1.5f, 40}, {80, 3, 0.5f}});
    level.boxes.push_back({{0, 1.5f, -40}, {80, 3, 0.5f}});
    level.boxes.push_back({{40, 1.5f, 0}, {0.5f, 3, 80}});
    level.boxes.push_back({{-40, 1.5f, 0}, {0.5f, 3, 80}});
    while (static_cast<int>(level.boxes.size()) < boxes) {
        const Vector3 size{side(random), side(random), side(random)};
        level.boxes.push_back({{across(random), size.y / 2, across(random)}, size});
    }
    for (int i = 0; i < zombies; ++i)
        level.zombies.push_back({across(random), kZombieHeight / 2, across(random)});
    for (int i = 0; i < movers; ++i)
        level.movers.push_back(
            {{across(random) * 0.7f, kZombieHeight / 2, across(random) * 0.7f}, 4.0f, i * 0.7f});
    // Loose props in the movers' paths, so that they get pushed about.
    for (int i = 0; i < loose; ++i) {
        const Mover& path = level.movers[static_cast<std::size_t>(i) % level.movers.size()];
        const float angle =
            path.phase + 1.0f + 0.5f * static_cast<float>(i / static_cast<int>(level.movers.size()));
        level.loose.push_back(
            {{path.center.x + path.radius * std::cos(angle), 3.0f + 0.6f * static_cast<float>(i % 3),
              path.center.z + path.radius * std::sin(angle)},
             i % 2 == 0});
    }
    return level;
}

bool insideABox(const Level& level, Vector3 point, float margin) {
    for (const StaticBox& box : level.boxes)
        if (std::fabs(point.x - box.center.x) < box.size.x / 2 + margin &&
            std::fabs(point.y - box.center.y) < box.size.y / 2 + margin &&
            std::fabs(point.z - box.center.z) < box.size.z / 2 + margin)
            return true;
    return false;
}

Vector3 moverPosition(const Mover& mover, int frame) {
    const float angle = mover.phase + 1.5f / mover.radius * kFrame * static_cast<float>(frame); // at 1.5 m/s
    return {mover.center.x + mover.radius * std::cos(angle), mover.center.y,
            mover.center.z + mover.radius * std::sin(angle)};
}

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

/// Rays and sweeps at chest height in every direction, from points clear of the boxes (so that
/// the sweeps' start test finds nothing and both sides do the whole sweep).
std::vector<Ray> makeRays(const Level& level) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-35.0f, 35.0f);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    std::vector<Ray> rays;
    while (rays.size() < 1024) {
        const Vector3 origin{across(random), 1.2f, across(random)};
        if (insideABox(level, origin, 0.4f)) continue;
        const float angle = turn(random);
        rays.push_back({origin, {std::cos(angle), -0.02f, std::sin(angle)}});
    }
    return rays;
}

// ---------------------------------------------------------------------------------------------
// The level through our layer.

class Walker : public Component {
public:
    Mover path{};
    int frame = 0;

protected:
    void update() override { transform().setPosition(moverPosition(path, ++frame)); }
};

/// Times the physics world's hook alone: services' hooks run in the order they were provided,
/// so one clock starts just before the world's fixed step and another stops just after it.
struct HookTime {
    std::chrono::steady_clock::time_point started;
    double seconds = 0.0;
};
struct HookClockStart : EngineHooks {
    explicit HookClockStart(HookTime& time) : time_(time) {}
    void fixedStep(Engine&, float) override { time_.started = std::chrono::steady_clock::now(); }
    HookTime& time_;
};
struct HookClockStop : EngineHooks {
    explicit HookClockStop(HookTime& time) : time_(time) {}
    void fixedStep(Engine&, float) override {
        time_.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - time_.started).count();
    }
    HookTime& time_;
};

struct OurLevel {
    Engine engine{EngineOptions{1, kFrame}};
    HookTime hookTime;
    HookClockStart& clockStart = engine.provide(std::make_unique<HookClockStart>(hookTime));
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine));
    HookClockStop& clockStop = engine.provide(std::make_unique<HookClockStop>(hookTime));

    explicit OurLevel(const Level& level) {
        Engine::BuildScope build(engine);
        for (const StaticBox& box : level.boxes) {
            GameObject& object = engine.createObject("Box");
            object.transform().setPosition(box.center);
            object.addComponent<BoxCollider>().size = box.size;
        }
        for (const Vector3& position : level.zombies)
            addZombie(position);
        for (const Mover& mover : level.movers)
            addZombie(moverPosition(mover, 0)).addComponent<Walker>().path = mover;
        for (const Loose& prop : level.loose) {
            GameObject& object = engine.createObject("Prop");
            object.transform().setPosition(prop.position);
            if (prop.round)
                object.addComponent<SphereCollider>().radius = 0.4f;
            else
                object.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
            object.addComponent<Rigidbody>().mass = 10.0f;
        }
    }

    GameObject& addZombie(Vector3 position) {
        GameObject& object = engine.createObject("Zombie");
        object.setLayer(kZombieLayer);
        object.transform().setPosition(position);
        CapsuleCollider& capsule = object.addComponent<CapsuleCollider>();
        capsule.radius = kZombieRadius;
        capsule.height = kZombieHeight;
        object.addComponent<Rigidbody>().isKinematic = true;
        return object;
    }
};

// ---------------------------------------------------------------------------------------------
// The same level on bare Bullet: same shapes, flags, masks and body settings as our layer gives.

struct BareLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> movers;
    std::vector<Mover> paths;
    std::vector<btRigidBody*> loose;
    std::vector<btTransform> poses; // read back after each step, as a renderer would

    // Static-static and kinematic-static pairs make no contacts; skip them as our layer does.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
                return false;
            auto dynamic = [](btBroadphaseProxy* proxy) {
                return !static_cast<btCollisionObject*>(proxy->m_clientObject)->isStaticOrKinematicObject();
            };
            return dynamic(a) || dynamic(b);
        }
    } filter;

    explicit BareLevel(const Level& level) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const StaticBox& box : level.boxes) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(
                shape<btBoxShape>(btVector3(box.size.x, box.size.y, box.size.z) * 0.5f));
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                  btVector3(box.center.x, box.center.y, box.center.z)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->forceActivationState(ISLAND_SLEEPING);
            object->setFriction(0.6f);
            world.addCollisionObject(object.get(), 1, -1);
            objects.push_back(std::move(object));
        }
        for (const Vector3& position : level.zombies)
            addZombie(position);
        for (const Mover& mover : level.movers) {
            movers.push_back(addZombie(moverPosition(mover, 0)));
            paths.push_back(mover);
        }
        for (const Loose& prop : level.loose) {
            btCollisionShape* made = prop.round ? static_cast<btCollisionShape*>(shape<btSphereShape>(0.4f))
                                                : shape<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f));
            btVector3 inertia;
            made->calculateLocalInertia(10.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(10.0f, nullptr, made, inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3(prop.position.x, prop.position.y, prop.position.z));
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setCcdMotionThreshold(0.8f * 0.5f);
            body->setCcdSweptSphereRadius(0.8f * 0.4f);
            body->setDamping(0.0f,
                             1.0f - std::pow(1.0f - 0.05f * kFrame, 1.0f / kFrame)); // angular drag 0.05
            world.addRigidBody(body.get(), 1, -1);
            loose.push_back(body.get());
            objects.push_back(std::move(body));
        }
        poses.resize(loose.size());
    }

    template <class Shape, class... Args>
    Shape* shape(Args... args) {
        auto made = std::make_unique<Shape>(args...);
        Shape* raw = made.get();
        shapes.push_back(std::move(made));
        return raw;
    }

    btRigidBody* addZombie(Vector3 position) {
        btRigidBody::btRigidBodyConstructionInfo info(
            0.0f, nullptr, shape<btCapsuleShape>(kZombieRadius, kZombieHeight - 2 * kZombieRadius));
        info.m_startWorldTransform.setOrigin(btVector3(position.x, position.y, position.z));
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw, 1 << kZombieLayer, -1);
        objects.push_back(std::move(body));
        return raw;
    }

    // The walkers of our level move in their frame steps, which come after the frame's physics
    // step: the step of frame n sees where they went in frame n - 1.
    void frame(int number) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const Vector3 at = moverPosition(paths[i], number - 1);
            btTransform pose = movers[i]->getWorldTransform();
            pose.setOrigin(btVector3(at.x, at.y, at.z));
            movers[i]->setWorldTransform(pose);
        }
        world.stepSimulation(kFrame, 0, kFrame);
        for (std::size_t i = 0; i < loose.size(); ++i) {
            if (!loose[i]->isActive()) continue;
            // Our bodies' default top spin, 7 rad/s.
            const btVector3 spin = loose[i]->getAngularVelocity();
            if (spin.length2() > 49.0f) loose[i]->setAngularVelocity(spin.normalized() * 7.0f);
            poses[i] = loose[i]->getWorldTransform();
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Rays: 400 static boxes and 100 zombies, 50 m closest hit, all layers or zombies only.

const Level& queryLevel() {
    static const Level level = makeLevel(400, 100, 0, 0);
    return level;
}

LayerMask maskFor(const benchmark::State& state) {
    return state.range(0) ? layerBit(kZombieLayer) : kAllLayers;
}

void BM_Ray(benchmark::State& state) {
    OurLevel level(queryLevel());
    const std::vector<Ray> rays = makeRays(queryLevel());
    const LayerMask mask = maskFor(state);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ & 1023];
        hits += level.world.raycast(ray.origin, ray.direction, 50.0f, mask).has_value();
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Ray)->ArgName("zombiesOnly")->Arg(0)->Arg(1);

// Bullet's ray against convex shapes, exact to about a millimetre (GJK), as our layer asks for;
// with `approximate`, Bullet's default (sub-simplex), faster but off by up to a centimetre.
void bareRays(benchmark::State& state, bool approximate) {
    BareLevel level(queryLevel());
    const std::vector<Ray> rays = makeRays(queryLevel());
    const int mask = static_cast<int>(maskFor(state));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ & 1023];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const Vector3 end = ray.origin + ray.direction.normalized() * 50.0f;
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = mask;
        if (!approximate) callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        level.world.rayTest(from, to, callback);
        hits += callback.hasHit();
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_BareRay(benchmark::State& state) {
    bareRays(state, false);
}
BENCHMARK(BM_BareRay)->ArgName("zombiesOnly")->Arg(0)->Arg(1);

void BM_BareRayApproximate(benchmark::State& state) {
    bareRays(state, true);
}
BENCHMARK(BM_BareRayApproximate)->ArgName("zombiesOnly")->Arg(0)->Arg(1);

// ---------------------------------------------------------------------------------------------
// Sphere sweeps of radius 0.3 over 10 m and 50 m, all layers.

void BM_SphereSweep(benchmark::State& state) {
    OurLevel level(queryLevel());
    const std::vector<Ray> rays = makeRays(queryLevel());
    const auto length = static_cast<float>(state.range(0));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ & 1023];
        hits += level.world.sphereCast(ray.origin, 0.3f, ray.direction, length, kAllLayers).has_value();
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereSweep)->ArgName("metres")->Arg(10)->Arg(50);

void BM_BareSphereSweep(benchmark::State& state) {
    BareLevel level(queryLevel());
    const std::vector<Ray> rays = makeRays(queryLevel());
    const auto length = static_cast<float>(state.range(0));
    const btSphereShape sphere(0.3f);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ & 1023];
        const Vector3 end = ray.origin + ray.direction.normalized() * length;
        const btTransform from(btQuaternion::getIdentity(),
                               btVector3(ray.origin.x, ray.origin.y, ray.origin.z));
        const btTransform to(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z));
        btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
        callback.m_collisionFilterGroup = -1;
        level.world.convexSweepTest(&sphere, from, to, callback);
        hits += callback.hasHit();
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareSphereSweep)->ArgName("metres")->Arg(10)->Arg(50);

// The first query after a step or in a new frame re-reads every collider's transform.
void BM_FirstQueryOfAFrame(benchmark::State& state) {
    OurLevel level(queryLevel());
    for (auto _ : state)
        level.world.syncTransforms();
    state.counters["colliders"] = static_cast<double>(level.world.bodyCount());
}
BENCHMARK(BM_FirstQueryOfAFrame);

// ---------------------------------------------------------------------------------------------
// The physics step of a level: 200 static boxes, 14 zombies walking (kinematic), and loose
// dynamic props they push about. One frame of 1/60 s is one fixed step. Every run covers the
// same frames, so ours and the bare one simulate the same thing.

constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 3000;

const Level& stepLevel(int loose) {
    static const Level ten = makeLevel(200, 0, 14, 10);
    static const Level fifty = makeLevel(200, 0, 14, 50);
    return loose == 10 ? ten : fifty;
}

// Per frame: the whole Engine::runFrame (with the components' frame steps of the ~250 objects),
// and in "hook us" the physics world's fixed step alone.
void BM_LevelFrame(benchmark::State& state) {
    OurLevel level(stepLevel(static_cast<int>(state.range(0))));
    for (int i = 0; i < kWarmUpFrames; ++i)
        level.engine.runFrame(kFrame);
    level.hookTime.seconds = 0.0;
    const std::int64_t stepsBefore = level.world.stepCount();
    for (auto _ : state)
        level.engine.runFrame(kFrame);
    const auto steps = static_cast<double>(level.world.stepCount() - stepsBefore);
    state.counters["steps per frame"] = steps / static_cast<double>(state.iterations());
    state.counters["hook us"] = level.hookTime.seconds * 1e6 / static_cast<double>(state.iterations());
    int awake = 0;
    double where = 0.0;
    for (Rigidbody* body : level.engine.findObjectsOfType<Rigidbody>()) {
        if (body->isKinematic) continue;
        awake += !body->isSleeping();
        where += body->position().x + body->position().z;
    }
    state.counters["awake"] = awake;
    state.counters["where"] = where;
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("dynamic")
    ->Arg(10)
    ->Arg(50)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_BareLevelStep(benchmark::State& state) {
    BareLevel level(stepLevel(static_cast<int>(state.range(0))));
    int frame = 0;
    for (int i = 0; i < kWarmUpFrames; ++i)
        level.frame(++frame);
    for (auto _ : state)
        level.frame(++frame);
    int awake = 0;
    double where = 0.0;
    for (btRigidBody* body : level.loose) {
        awake += body->isActive();
        where += body->getWorldTransform().getOrigin().x() + body->getWorldTransform().getOrigin().z();
    }
    state.counters["awake"] = awake;
    state.counters["where"] = where;
}
BENCHMARK(BM_BareLevelStep)
    ->ArgName("dynamic")
    ->Arg(10)
    ->Arg(50)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace
