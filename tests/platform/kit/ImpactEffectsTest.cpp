#include "platform/kit/ImpactEffects.h"

#include "ArsenalScene.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::testing {
namespace {

class ImpactEffectsTest : public ArsenalScene {
protected:
    ImpactEffects* effects = nullptr;
    FakeWeapon* gun = nullptr;

    void SetUp() override {
        {
            Engine::BuildScope build(engine);
            GameObject& holder = engine.createObject("Weapons");
            auto& inventory = holder.addComponent<WeaponInventory>();
            effects = &holder.addComponent<ImpactEffects>();
            GameObject& gunObject = engine.createObject("Rifle", &holder.transform());
            gun = &gunObject.addComponent<FakeWeapon>();
            gun->haveWeapon = true;
            inventory.weaponOrder.emplace_back(&gunObject);
        }
        step(); // the rifle is drawn
    }

    RaycastHit shootAt(GameObject& target) {
        auto hit = world.raycast(target.transform().position() + Vector3{0, 0, -5}, {0, 0, 1}, 10.0f);
        EXPECT_TRUE(hit.has_value());
        return hit.value_or(RaycastHit{});
    }

    GameObject& shown() {
        GameObject* last = effects->lastEffect();
        EXPECT_NE(last, nullptr);
        return *last;
    }
};

TEST_F(ImpactEffectsTest, TheBurstDependsOnWhatWasHitAndExpires) {
    GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    GameObject& zombieBody = zombie({3, 1, 0}).gameObject();
    GameObject& pond = box("Pond", {6, 0, 0}, {2, 1, 2});
    pond.setTag("Water");
    struct Case {
        GameObject* target;
        std::string_view effect;
    };
    const Case cases[] = {{&crate, ImpactEffects::kHitName},
                          {&zombieBody, ImpactEffects::kBloodName},
                          {&pond, ImpactEffects::kWaterName}};
    for (const Case& c : cases) {
        const RaycastHit hit = shootAt(*c.target);
        effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal);
        Ref<GameObject> burst = &shown();
        EXPECT_EQ(burst->name(), c.effect);
        EXPECT_LT(Vector3::distance(burst->transform().position(), hit.point), 1e-4f);
        // Facing back along the surface normal, towards the shooter.
        EXPECT_GT(Vector3::dot(burst->transform().forward(), hit.normal), 0.99f);
        runFor(effects->impactLifetime - 0.1);
        EXPECT_TRUE(burst) << c.effect;
        runFor(0.2);
        EXPECT_FALSE(burst) << c.effect;
    }
}

TEST_F(ImpactEffectsTest, TemplatesAreCopiedAndPelletsShowSmallBursts) {
    GameObject& spark = engine.createObject("Sparks");
    spark.setActive(false);
    effects->hitEffect = &spark;
    GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    RaycastHit hit = shootAt(crate);

    effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal);
    EXPECT_NE(&shown(), &spark);
    EXPECT_EQ(shown().name(), "Sparks");
    EXPECT_TRUE(shown().activeSelf());
    EXPECT_EQ(shown().transform().localScale(), (Vector3{1, 1, 1}));

    gun->settings.projectileCount = 8;
    effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal);
    EXPECT_FLOAT_EQ(shown().transform().localScale().x, effects->pelletEffectScale);
}

TEST_F(ImpactEffectsTest, BulletMarksSitOnHardSurfacesOnlyAndTheOldestGoFirst) {
    GameObject& wall = box("Wall", {0, 1, 0}, {4, 4, 0.5f});
    GameObject& zombieBody = zombie({6, 1, 0}).gameObject();
    GameObject& trigger = box("Trigger", {-6, 1, 0}, {1, 1, 1});
    trigger.getComponent<Collider>()->isTrigger = true;
    step();

    const RaycastHit onWall = shootAt(wall);
    effects->BulletMarks(onWall, false);
    ASSERT_EQ(effects->markCount(), 1);
    GameObject& mark = shown();
    EXPECT_EQ(mark.name(), ImpactEffects::kMarkName);
    EXPECT_EQ(mark.transform().parent(), &wall.transform());
    EXPECT_LT(mark.transform().position().z, onWall.point.z); // just off the surface, shooter side

    effects->BulletMarks(onWall, true);               // a blow leaves no mark
    effects->BulletMarks(shootAt(zombieBody), false); // nor does flesh
    effects->BulletMarks(shootAt(trigger), false);    // nor a trigger
    EXPECT_EQ(effects->markCount(), 1);

    effects->maxBulletMarks = 3;
    Ref<GameObject> oldest = &mark;
    for (int i = 0; i < 3; ++i)
        effects->BulletMarks(onWall, false);
    step();
    EXPECT_EQ(effects->markCount(), 3);
    EXPECT_FALSE(oldest);

    runFor(effects->markLifetime + 0.1);
    EXPECT_EQ(effects->markCount(), 0);
}

TEST_F(ImpactEffectsTest, TracersRunAlongTheShotForTheirLengthAndVanish) {
    GameObject& pond = box("Pond", {0, 0, 20}, {4, 2, 4});
    pond.setTag("Water");
    pond.getComponent<Collider>()->isTrigger = true;
    step();

    effects->BulletTracers({0, 0, 2}, {0, 1, 0}, 30.0f, 5.0f, true);
    Ref<GameObject> tracer = &shown();
    EXPECT_EQ(tracer->name(), ImpactEffects::kTracerName);
    EXPECT_GT(tracer->transform().forward().z, 0.999f);
    EXPECT_FLOAT_EQ(tracer->transform().localScale().z, 30.0f);

    effects->BulletTracers({0, 0, 1}, {0, 0, 20}, 30.0f, 5.0f, true); // fired under water
    EXPECT_FLOAT_EQ(shown().transform().localScale().z, 5.0f);

    runFor(effects->tracerLifetime + 0.05);
    EXPECT_FALSE(tracer);
    EXPECT_EQ(effects->lastEffect(), nullptr);

    // A blast of pellets shows one tracer.
    gun->settings.projectileCount = 8;
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 30.0f, 5.0f, true);
    Ref<GameObject> first = &shown();
    effects->BulletTracers({0.1f, 0, 1}, {0, 1, 0}, 30.0f, 5.0f, true);
    EXPECT_EQ(effects->lastEffect(), first.get());
}

} // namespace
} // namespace platform::testing
