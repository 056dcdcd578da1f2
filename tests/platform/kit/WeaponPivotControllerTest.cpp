// The weapon pivot: its child points where the weapon aims; dead-zone aiming stays off.

#include "platform/kit/WeaponPivotController.h"

#include "platform/core/Transform.h"
#include "tests/platform/kit/RigFixture.h"

namespace platform::testing {
namespace {

using WeaponPivotControllerTest = RigTest;

TEST_F(WeaponPivotControllerTest, ItsChildPointsWhereTheWeaponAims) {
    standingRig();
    EXPECT_EQ(&pivot->childTransform(), &holder->transform());
    // A yaw of 90 degrees takes forward from +z to +x. The x check below matters because the
    // comparison before it would also pass if neither transform had turned at all.
    look->setAngles(90.0f, 0.0f);
    step();
    EXPECT_TRUE(approxEqual(pivot->childForward(), holder->transform().forward(), 1e-5f));
    EXPECT_GT(pivot->childForward().x, 0.9f) << "turned with the player";
    EXPECT_FALSE(pivot->deadzoneZooming);
    EXPECT_FALSE(pivot->deadzoneLooking);
    EXPECT_FALSE(pivot->swayLeadingMode);

    // A pivot on an object without children has to fall back to its own transform, so callers of
    // childTransform() still get a usable reference.
    GameObject& lone = engine.createObject("Lone Pivot");
    WeaponPivotController& alone = lone.addComponent<WeaponPivotController>();
    EXPECT_EQ(&alone.childTransform(), &lone.transform()) << "without a child, itself";
}

} // namespace
} // namespace platform::testing
