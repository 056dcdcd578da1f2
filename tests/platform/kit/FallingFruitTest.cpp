// Fruit in a tree: it hangs until shot, then drops free of its branch, once.

#include "platform/kit/FallingFruit.h"

#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>

namespace platform::testing {
namespace {

class FallingFruitTest : public KitPhysicsTest {
protected:
    GameObject& branch = object("Branch", {0, 4, 0});

    // The fruit is a child of the branch, and the body is optional so that a test can leave it
    // out.
    FallingFruit& fruit(bool withBody = true) {
        Engine::BuildScope build(engine);
        SphereCollider& shape = sphere("Coconut", {0, 3.5f, 0}, 0.2f);
        shape.transform().setParent(&branch.transform());
        if (withBody) body(shape, 1.0f, false, true);
        FallingFruit& made = shape.gameObject().addComponent<FallingFruit>();
        // Two hit points let one hit of 1 leave the fruit hanging and a second bring it down.
        made.hitPoints = 2.0f;
        return made;
    }
};

TEST_F(FallingFruitTest, ItHangsUntilShotDownThenFallsFreeOfTheBranch) {
    floor();
    FallingFruit& coconut = fruit();
    step(30);
    EXPECT_FLOAT_EQ(coconut.transform().position().y, 3.5f) << "hangs";
    coconut.ApplyDamage(1.0f);
    step(30);
    EXPECT_FALSE(coconut.fallen());
    EXPECT_FLOAT_EQ(coconut.transform().position().y, 3.5f);

    coconut.ApplyDamage(1.0f);
    EXPECT_TRUE(coconut.fallen());
    // Checked before another step runs: the fruit leaves its branch inside ApplyDamage, not on a
    // later frame.
    EXPECT_EQ(coconut.transform().parent(), nullptr);
    branch.transform().setPosition({5, 4, 0}); // the branch sways away; the fruit is not dragged
    step(120);
    // At rest the centre lies one radius, 0.2, above the floor.
    EXPECT_NEAR(coconut.transform().position().y, 0.2f, 0.05f) << "lies on the ground";
    EXPECT_NEAR(coconut.transform().position().x, 0.0f, 0.05f);
}

TEST_F(FallingFruitTest, FruitWithoutABodyGetsOneToFallWith) {
    FallingFruit& coconut = fruit(false);
    step();
    ScopedLogCapture log;
    // Subtracting this value would turn the hit points into NaN for good. The fall after the next
    // hit shows that they were left intact.
    coconut.ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(coconut.fallen());
    coconut.ApplyDamage(5.0f);
    EXPECT_TRUE(log.contains("no Rigidbody", LogLevel::Warning));
    step(30);
    EXPECT_LT(coconut.transform().position().y, 3.0f);
}

} // namespace
} // namespace platform::testing
