// Explosive barrels: what it takes to set one off, what its blast reaches, and rows of barrels
// going off one after the other, each once.

#include "platform/kit/ExplosiveProp.h"

#include "platform/core/Reference.h"
#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>
#include <vector>

namespace platform::testing {
namespace {

class ExplosivePropTest : public KitPhysicsTest {
protected:
    GameObject& fireBall = makeEffect("FireBall");
    GameObject& burstBarrel = makeEffect("BurstBarrel");

    GameObject& makeEffect(const std::string& name) {
        GameObject& made = engine.createObject(name);
        made.setTag(name);
        made.setActive(false);
        return made;
    }

    ExplosiveProp& barrel(Vector3 position) {
        ExplosiveProp& made = prop<ExplosiveProp>(std::string(ExplosiveProp::kBarrelName), position);
        made.explosionEffect = &fireBall;
        made.wreckage = &burstBarrel;
        return made;
    }

    /// Copies left in the level (the switched-off templates are not found).
    int copiesOf(const std::string& name) { return static_cast<int>(engine.findAllWithTag(name).size()); }
};

TEST_F(ExplosivePropTest, ItGoesOffWhenItsHitPointsAreSpent) {
    struct Case {
        std::vector<float> hits;
        bool explodes;
    };
    const Case cases[] = {
        {{29.0f}, false},
        {{30.0f}, true},
        {{10.0f, 10.0f, 9.0f}, false},
        {{10.0f, 10.0f, 10.0f}, true},
        {{-5.0f, 34.0f}, false}, // a negative hit mends; nothing forbids it
    };
    for (const Case& c : cases) {
        ExplosiveProp& target = barrel({0, 0, 0});
        Ref<GameObject> object(&target.gameObject());
        step();
        {
            Engine::RemovalHold sameFrame(engine); // as a shot does, inside a frame
            for (float damage : c.hits)
                target.ApplyDamage(damage);
            EXPECT_EQ(target.exploded(), c.explodes) << c.hits.size();
        }
        step();
        EXPECT_EQ(!object, c.explodes);
        if (object) engine.destroy(*object);
        step();
    }
}

TEST_F(ExplosivePropTest, DamageThatIsNotANumberIsRefused) {
    ExplosiveProp& target = barrel({0, 0, 0});
    ScopedLogCapture log;
    target.ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    target.ApplyDamage(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(target.exploded());
    EXPECT_FLOAT_EQ(target.hitPoints, 30.0f);
    EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
}

TEST_F(ExplosivePropTest, ItsBlastHurtsWhatIsNearAndLeavesItsEffects) {
    ExplosiveProp& target = barrel({0, 0, 0});
    FakeZombie& near = zombie("Near", {3, 0, 0});
    FakeZombie& far = zombie("Far", {0, 0, 9});
    FakePlayer& hero = player({0, 0, -4});
    step();
    target.ApplyDamage(100.0f); // removed at once, between frames
    step();
    EXPECT_NEAR(near.totalDamage(), 100.0f, 1e-3f);
    EXPECT_TRUE(far.hits.empty());
    EXPECT_NEAR(hero.totalDamage(), 200.0f * (1.0f - 4.0f / 6.0f), 1e-3f);
    EXPECT_EQ(copiesOf("FireBall"), 1);
    EXPECT_EQ(copiesOf("BurstBarrel"), 1);
    EXPECT_EQ(engine.find(ExplosiveProp::kBarrelName), nullptr) << "only the wreckage is left";
}

TEST_F(ExplosivePropTest, ARowOfBarrelsGoesOffOneAfterTheOtherEachOnce) {
    // 4 m apart: a blast of 200 with a radius of 6 deals 66 there, more than a barrel's 30;
    // the last one stands 9 m further on, out of reach.
    std::vector<ExplosiveProp*> row;
    for (float x : {0.0f, 4.0f, 8.0f, 12.0f})
        row.push_back(&barrel({x, 0, 0}));
    ExplosiveProp& apart = barrel({21, 0, 0});
    FakeZombie& between = zombie("Between", {6, 0, 1});
    step();
    {
        Engine::RemovalHold sameFrame(engine);
        row[0]->ApplyDamage(30.0f);
        for (ExplosiveProp* each : row)
            EXPECT_TRUE(each->exploded());
        EXPECT_FALSE(apart.exploded());
    }
    EXPECT_EQ(between.hits.size(), 2u) << "the blasts at 4 and 8 m reach it";
    step();
    EXPECT_EQ(copiesOf("FireBall"), 4) << "each barrel once";
    EXPECT_EQ(engine.find(ExplosiveProp::kBarrelName), &apart.gameObject());
}

TEST_F(ExplosivePropTest, ExplodeSetsItOffWhateverItsHitPoints) {
    ExplosiveProp& target = barrel({0, 0, 0});
    step();
    {
        Engine::RemovalHold sameFrame(engine);
        target.Explode();
        target.Explode();
        target.ApplyDamage(100.0f);
    }
    step();
    EXPECT_EQ(copiesOf("FireBall"), 1);
}

} // namespace
} // namespace platform::testing
