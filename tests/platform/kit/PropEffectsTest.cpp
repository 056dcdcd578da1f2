// What the props leave behind: copies of effects and wreckage, placed, shown, and removed in time.

#include "platform/kit/PropEffects.h"

#include "platform/core/Reference.h"
#include "tests/platform/kit/KitTestScene.h"

#include <limits>

namespace platform::testing {
namespace {

class PropEffectsTest : public KitTest {};

// The copy outlives the call, so what is asked of it depends on time. The checks at 1.9 s and at
// 1.9 + 0.2 = 2.1 s bracket the 2 s lifetime.
TEST_F(PropEffectsTest, ACopyIsLeftShownAtThePoseAndRemovedAfterItsLifetime) {
    GameObject& smoke = engine.createObject("Smoke");
    smoke.setActive(false);
    const Quaternion turned = Quaternion::angleAxis(90.0f, Vector3::up());
    GameObject* copy = propEffects::leaveCopy(engine, &smoke, {1, 2, 3}, turned, 2.0f);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &smoke);
    EXPECT_TRUE(copy->activeInHierarchy()) << "a switched-off template gives a shown copy";
    EXPECT_FALSE(smoke.activeSelf());
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    // A Ref reads false once its object is destroyed, so it can still be asked when the plain
    // pointer would dangle.
    Ref<GameObject> left(copy);
    runFor(1.9);
    EXPECT_TRUE(left);
    runFor(0.2);
    EXPECT_FALSE(left);
    // Without a template there is nothing to copy, and the answer is null instead of an empty
    // object.
    EXPECT_EQ(propEffects::leaveCopy(engine, nullptr, {}, Quaternion::identity()), nullptr);
}

TEST_F(PropEffectsTest, OnlyDamageThatIsANumberIsAccepted) {
    GameObject& crate = engine.createObject("Crate");
    ScopedLogCapture log;
    EXPECT_TRUE(propEffects::acceptDamage(crate, 12.5f));
    // A negative amount is still a number and passes; NaN and infinity are refused, and the
    // warning names the object.
    EXPECT_TRUE(propEffects::acceptDamage(crate, -3.0f));
    EXPECT_FALSE(propEffects::acceptDamage(crate, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(propEffects::acceptDamage(crate, std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(log.contains("'Crate'", LogLevel::Warning));
}

} // namespace
} // namespace platform::testing
