#include "platform/animation/Animation.h"

#include "AnimationFixture.h"
#include "platform/core/Log.h"

#include <limits>
#include <string>

namespace platform::testing {
namespace {

constexpr Vector3 kRest{1, 2, 3};

// A weapon model with the clips the weapon code drives by name. Each clip slides along its own
// axis, so the pose tells which clips are in it and by how much.
class WeaponAnimationTest : public AnimationTest {
protected:
    GameObject& weapon = engine.createObject("Weapon");
    Animation& animation = weapon.addComponent<Animation>();

    void SetUp() override {
        weapon.transform().setLocalPosition(kRest);
        animation.playAutomatically = false;
        animation.addClip(slide("Fire", {0, 0, 1}));
        animation.addClip(slide("Reload", {0, -1, 0}));
        animation.addClip(slide("RifleSprinting", {1, 0, 0}, WrapMode::ClampForever));
        animation.addClip(slide("Kick", {0, 0, -1})).layer = 1;
        step(); // starts the component: the rest pose is taken
    }

    Vector3 offset() const { return weapon.transform().localPosition() - kRest; }
    AnimationState& state(const char* name) { return *animation.state(name); }
    // Holds a clip at a fixed point, so fades can be read from the pose alone.
    void hold(const char* name, float normalizedTime) {
        state(name).speed = 0.0f;
        state(name).setNormalizedTime(normalizedTime);
    }
};

struct WrapCase {
    const char* label;
    WrapMode wrap;
    float speed;
    float startNormalized;
    int frames;
    bool playing;
    float normalized; // afterwards
    float poseX;      // offset of the pose afterwards
};

class WrapModeTest : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModeTest, ClipTimeAndPoseFollowTheWrapMode) {
    const WrapCase c = GetParam();
    GameObject& model = engine.createObject("Model");
    Animation& animation = model.addComponent<Animation>();
    animation.playAutomatically = false;
    AnimationState& clip = animation.addClip(slide("Clip", {1, 0, 0}, c.wrap));
    clip.speed = c.speed;
    clip.setNormalizedTime(c.startNormalized);
    animation.play("Clip");

    step(c.frames);

    EXPECT_EQ(animation.isPlaying("Clip"), c.playing);
    EXPECT_FLOAT_EQ(clip.normalizedTime(), c.normalized);
    EXPECT_NEAR(model.transform().localPosition().x, c.poseX, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, WrapModeTest,
    ::testing::Values(
        // A once clip still plays on the frame that lands exactly on its end, and stops (rewound,
        // back at rest) on the frame that runs past it; the same backwards through 0.
        WrapCase{"OnceAtItsEnd", WrapMode::Once, 1.0f, 0.0f, 8, true, 1.0f, 1.0f},
        WrapCase{"OncePastItsEnd", WrapMode::Once, 1.0f, 0.0f, 9, false, 0.0f, 0.0f},
        WrapCase{"OnceBackwardsAtZero", WrapMode::Once, -2.0f, 1.0f, 4, true, 0.0f, 0.0f},
        WrapCase{"OnceBackwardsBelowZero", WrapMode::Once, -2.0f, 0.5f, 3, false, 0.0f, 0.0f},
        // A loop's time keeps counting while its pose repeats.
        WrapCase{"LoopPastItsEnd", WrapMode::Loop, 1.0f, 0.0f, 12, true, 1.5f, 0.5f},
        WrapCase{"LoopBackwards", WrapMode::Loop, -1.0f, 0.0f, 2, true, -0.25f, 0.75f},
        // The sprint pose: held at the end passed, its normalised time free beyond 1 or below 0.
        WrapCase{"ClampForwards", WrapMode::ClampForever, 2.0f, 0.0f, 6, true, 1.5f, 1.0f},
        WrapCase{"ClampBackwardsFromZero", WrapMode::ClampForever, -2.0f, 0.0f, 4, true, -1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.label); });

TEST_F(WeaponAnimationTest, CrossFadeMovesWeightsOverTheFadeAndStopsTheOldClip) {
    hold("Fire", 0.5f);   // offset z 0.5
    hold("Reload", 1.0f); // offset y -1
    animation.play("Fire");
    step();
    expectNear(offset(), {0, 0, 0.5f});

    animation.crossFade("Reload", 0.5f);
    step(2); // half of the fade
    EXPECT_FLOAT_EQ(state("Fire").weight, 0.5f);
    EXPECT_FLOAT_EQ(state("Reload").weight, 0.5f);
    expectNear(offset(), {0, -0.5f, 0.25f});
    EXPECT_TRUE(animation.isPlaying("Fire"));

    step(2);
    EXPECT_FALSE(animation.isPlaying("Fire"));
    EXPECT_FLOAT_EQ(state("Fire").weight, 0.0f);
    EXPECT_FLOAT_EQ(state("Fire").time, 0.0f); // a stop rewinds
    EXPECT_FLOAT_EQ(state("Reload").weight, 1.0f);
    expectNear(offset(), {0, -1, 0});
}

TEST_F(WeaponAnimationTest, CrossFadeStopsTheClipsOfItsLayerOrAll) {
    for (PlayMode mode : {PlayMode::StopSameLayer, PlayMode::StopAll}) {
        SCOPED_TRACE(mode == PlayMode::StopAll ? "StopAll" : "StopSameLayer");
        animation.stop();
        hold("Fire", 1.0f);
        hold("Kick", 1.0f);
        animation.play("Fire");
        animation.play("Kick"); // layer 1: leaves Fire playing
        step();
        expectNear(offset(), {0, 0, 0}); // layers add: +1 and -1 in z

        animation.crossFade("Reload", 0.25f, mode);
        step(2);
        EXPECT_FALSE(animation.isPlaying("Fire"));
        EXPECT_EQ(animation.isPlaying("Kick"), mode == PlayMode::StopSameLayer);
    }
}

TEST_F(WeaponAnimationTest, CrossFadeBackToAFadingClipPicksUpFromItsWeight) {
    animation.play("Fire");
    animation.crossFade("Reload", 0.5f);
    step(2);
    ASSERT_FLOAT_EQ(state("Fire").weight, 0.5f);
    animation.crossFade("Fire", 0.5f);
    step(4);
    EXPECT_TRUE(animation.isPlaying("Fire"));
    EXPECT_FLOAT_EQ(state("Fire").weight, 1.0f);
    EXPECT_FALSE(animation.isPlaying("Reload"));
}

TEST_F(WeaponAnimationTest, ZeroTimeScaleFreezesClipsAndFades) {
    animation.play("Fire");
    animation.crossFade("Reload", 0.5f);
    step(2);
    const float fireTime = state("Fire").time;
    const Vector3 pose = offset();

    engine.time().setTimeScale(0.0f);
    step(20);
    EXPECT_FLOAT_EQ(state("Fire").time, fireTime);
    EXPECT_FLOAT_EQ(state("Fire").weight, 0.5f);
    expectNear(offset(), pose);

    engine.time().setTimeScale(1.0f);
    step(2);
    EXPECT_FALSE(animation.isPlaying("Fire"));
}

TEST_F(WeaponAnimationTest, SpeedChangedMidClipTakesEffectFromTheNextFrame) {
    animation.play("Fire");
    step(4);
    EXPECT_FLOAT_EQ(state("Fire").time, 0.5f);
    state("Fire").speed = -1.0f; // the reload plays backwards out
    step(4);
    EXPECT_FLOAT_EQ(state("Fire").time, 0.0f);
    EXPECT_TRUE(animation.isPlaying("Fire"));
    state("Fire").speed = 2.0f;
    step(2);
    EXPECT_FLOAT_EQ(state("Fire").normalizedTime(), 0.5f);
}

TEST_F(WeaponAnimationTest, SprintPoseGoesDownForwardsAndComesUpBackwards) {
    // The weapon code's sprint pattern: clamp the normalised time into 0..1 before turning.
    AnimationState& sprint = state("RifleSprinting");
    sprint.speed = 2.0f;
    animation.crossFade("RifleSprinting", 0.25f);
    step(8);
    EXPECT_FLOAT_EQ(sprint.normalizedTime(), 2.0f); // held at the end, time running on
    expectNear(offset(), {1, 0, 0});

    if (sprint.normalizedTime() > 1.0f) sprint.setNormalizedTime(1.0f);
    sprint.speed = -2.0f;
    animation.crossFade("RifleSprinting", 0.25f);
    step(2);
    EXPECT_FLOAT_EQ(sprint.normalizedTime(), 0.5f);
    EXPECT_GE(sprint.normalizedTime(), 0.35f); // still counts as lowered
    step(4);
    EXPECT_LT(sprint.normalizedTime(), 0.0f);
    EXPECT_TRUE(animation.isPlaying("RifleSprinting"));
    expectNear(offset(), {0, 0, 0});
}

TEST_F(WeaponAnimationTest, IsPlayingAnswersForOneClipAndForAny) {
    EXPECT_FALSE(animation.isPlaying());
    animation.play("Fire");
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_TRUE(animation.isPlaying("Fire"));
    EXPECT_FALSE(animation.isPlaying("Reload"));
    animation.play("Reload"); // same layer: Fire stops at once
    EXPECT_FALSE(animation.isPlaying("Fire"));
    animation.stop("Reload");
    EXPECT_FALSE(animation.isPlaying());

    animation.play("Fire");
    step(3);
    animation.rewind("Fire");
    EXPECT_FLOAT_EQ(state("Fire").time, 0.0f);
    EXPECT_TRUE(animation.isPlaying("Fire")); // rewinding does not stop
}

TEST_F(WeaponAnimationTest, UnknownClipNamesAreReportedOnceAndChangeNothing) {
    ScopedLogCapture log;
    animation.play("Fire");
    EXPECT_FALSE(animation.play("CameraReloadMP5"));
    EXPECT_FALSE(animation.crossFade("CameraReloadMP5", 0.35f));
    animation.stop("CameraReloadMP5");
    animation.rewind("CameraReloadMP5");
    animation["CameraReloadMP5"].setNormalizedTime(1.0f);
    animation["CameraReloadMP5"].speed = 3.0f;
    EXPECT_EQ(animation.state("CameraReloadMP5"), nullptr);
    EXPECT_FALSE(animation.has("CameraReloadMP5"));
    EXPECT_FALSE(animation.isPlaying("CameraReloadMP5"));
    step();

    EXPECT_TRUE(animation.isPlaying("Fire"));
    const std::string text = log.text();
    std::size_t reports = 0;
    for (std::size_t at = text.find("CameraReloadMP5"); at != std::string::npos;
         at = text.find("CameraReloadMP5", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u);
}

TEST_F(WeaponAnimationTest, NonFiniteValuesAreResetWithAWarning) {
    ScopedLogCapture log;
    animation.play("Fire");
    state("Fire").speed = std::numeric_limits<float>::quiet_NaN();
    state("Fire").setNormalizedTime(std::numeric_limits<float>::infinity()); // refused
    animation.crossFade("Reload", std::numeric_limits<float>::quiet_NaN());  // played at once
    step();
    EXPECT_TRUE(animation.isPlaying("Reload"));
    EXPECT_TRUE(log.contains("normalized time", LogLevel::Warning));
    EXPECT_TRUE(log.contains("cross-fade length", LogLevel::Warning));
    animation.play("Fire", PlayMode::StopAll);
    step();
    EXPECT_FLOAT_EQ(state("Fire").speed, 0.0f);
    EXPECT_TRUE(log.contains("non-finite", LogLevel::Warning));
}

// A weapon made after its model's animation: it asks for the kick in its frame step, and its late
// step rolls the model on top of the pose.
class Kicker : public Component {
public:
    Animation* animation = nullptr;
    bool fire = false;
    Vector3 poseSeenLate{};

protected:
    void update() override {
        if (fire) animation->play("Fire");
        fire = false;
    }
    void lateUpdate() override {
        poseSeenLate = transform().localPosition();
        transform().setLocalEulerAngles({0, 0, 5});
    }
};

TEST_F(WeaponAnimationTest, ClipsMoveAfterTheFrameStepsThatDriveThemAndBeforeTheLateSteps) {
    Kicker& kicker = weapon.addComponent<Kicker>();
    kicker.animation = &animation;
    step();
    kicker.fire = true;
    step();
    EXPECT_FLOAT_EQ(state("Fire").time, kFrame); // played and advanced in the same frame
    expectNear(kicker.poseSeenLate - kRest, {0, 0, kFrame});
    EXPECT_NEAR(weapon.transform().localEulerAngles().z, 5.0f, 1e-3f); // the clip moves no rotation
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyFromWhereItWasLeft) {
    // A weapon drawn with its "Ready" clip set to its end shows the ready pose at once.
    GameObject& model = engine.createObject("Model");
    model.setActive(false);
    Animation& animation = model.addComponent<Animation>();
    animation.addClip(slide("Fire", {0, 0, 1}));
    animation.addClip(slide("Ready", {0, 1, 0}));
    animation.defaultClip = "Ready";
    animation.state("Ready")->setNormalizedTime(1.0f);
    model.setActive(true);
    step();
    EXPECT_FALSE(animation.isPlaying("Ready")); // ran past its end on the first frame
    EXPECT_FALSE(animation.isPlaying("Fire"));

    // Enabled again (drawn again): the default clip plays again.
    model.setActive(false);
    model.setActive(true);
    EXPECT_TRUE(animation.isPlaying("Ready"));
}

TEST_F(AnimationTest, ClipsPoseNamedChildrenFromTheirRestAndLetGoWhenStopped) {
    GameObject& camera = engine.createObject("Main Camera");
    GameObject& pivot = engine.createObject("Kick", &camera.transform());
    pivot.transform().setLocalPosition({0, 1, 0});
    Animation& animation = camera.addComponent<Animation>();
    animation.playAutomatically = false;
    animation.addClip(AnimationClip::build("CameraSwitch", 0.5f)
                          .track("Kick")
                          .rotation(0.0f, {-10, 0, 0})
                          .rotation(0.5f, {-10, 0, 0})
                          .make());
    step();

    animation.play("CameraSwitch");
    camera.transform().setLocalPosition({5, 0, 0}); // the camera itself is not animated
    step();
    EXPECT_NEAR(Quaternion::angle(pivot.transform().localRotation(), Quaternion::euler(-10, 0, 0)), 0.0f,
                1e-2f);
    expectNear(pivot.transform().localPosition(), {0, 1, 0});
    expectNear(camera.transform().localPosition(), {5, 0, 0});

    step(4); // past the end: stopped, and the pivot is put back at rest
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_NEAR(Quaternion::angle(pivot.transform().localRotation(), Quaternion::identity()), 0.0f, 1e-2f);

    // While nothing plays, other code may move the pivot.
    pivot.transform().setLocalEulerAngles({0, 45, 0});
    step();
    EXPECT_NEAR(Quaternion::angle(pivot.transform().localRotation(), Quaternion::euler(0, 45, 0)), 0.0f,
                1e-2f);
}

TEST_F(AnimationTest, MissingChildIsReportedOnceAndTheRestOfTheClipPlays) {
    ScopedLogCapture log;
    GameObject& model = engine.createObject("Model");
    Animation& animation = model.addComponent<Animation>();
    animation.addClip(AnimationClip::build("Walk", 1.0f)
                          .loop()
                          .position(0.0f, {0, 1, 0})
                          .track("NoSuchArm")
                          .rotation(0.0f, {30, 0, 0})
                          .make());
    step(3);
    expectNear(model.transform().localPosition(), {0, 1, 0});
    EXPECT_TRUE(log.contains("NoSuchArm", LogLevel::Warning));
}

TEST_F(AnimationTest, CopiesAnimateTheirOwnChildren) {
    GameObject& original = engine.createObject("Zombie Hand");
    GameObject& finger = engine.createObject("Finger", &original.transform());
    Animation& animation = original.addComponent<Animation>();
    animation.playAutomatically = false;
    animation.addClip(
        AnimationClip::build("Twitch", 1.0f).loop().track("Finger").position(0.0f, {0, 0, 1}).make());
    step();

    GameObject& copy = engine.instantiate(original, {10, 0, 0}, Quaternion::identity());
    Transform* copiedFinger = copy.transform().find("Finger");
    ASSERT_NE(copiedFinger, nullptr);
    copy.getComponent<Animation>()->play("Twitch");
    step(2);
    expectNear(copiedFinger->localPosition(), {0, 0, 1});
    expectNear(finger.transform().localPosition(), {0, 0, 0});
}

} // namespace
} // namespace platform::testing
