// The player's pain flash: how strong it shows, how it clears over its length, and that it
// covers the screen and goes away.

#include "platform/kit/PainFlash.h"

#include "platform/core/Reference.h"
#include "platform/ui/HudTextureElement.h"
#include "tests/platform/kit/KitTestScene.h"

#include <algorithm>
#include <limits>

namespace platform::testing {
namespace {

class PainFlashTest : public KitTest {
protected:
    GameObject& flashTemplate = makeTemplate();

    GameObject& makeTemplate() {
        Engine::BuildScope build(engine);
        GameObject& made = engine.createObject("PainFade");
        made.addComponent<PainFlash>();
        made.setActive(false); // kept switched off in the scene; the player copies it
        return made;
    }

    /// What the player does on a hit: a copy of the template, started at once.
    PainFlash& flash(Color color, float length, const std::string& texture = "PainTex") {
        PainFlash& made = *engine.instantiate(flashTemplate).getComponent<PainFlash>();
        made.StartFlash(color, texture, length);
        return made;
    }

    static float alphaOf(const PainFlash& flash) { return flash.element()->color.a; }
};

TEST_F(PainFlashTest, ShowsTheColourAtOnceAndClearsOverItsLength) {
    PainFlash& hit = flash({0.8f, 0.0f, 0.0f, 0.6f}, 0.75f);
    ASSERT_NE(hit.element(), nullptr);
    EXPECT_FLOAT_EQ(alphaOf(hit), 0.6f);
    EXPECT_EQ(hit.element()->texture, "PainTex");
    EXPECT_FLOAT_EQ(hit.element()->color.r, 0.8f);

    Ref<GameObject> object(&hit.gameObject());
    struct Point {
        int frames; // after the start
        float alpha;
    };
    // 0.75 s is 45 frames; the alpha falls in a straight line from 0.6 to 0.
    const Point points[] = {{15, 0.4f}, {30, 0.2f}, {44, 0.6f / 45.0f}};
    int stepped = 0;
    for (const Point& p : points) {
        step(p.frames - stepped);
        stepped = p.frames;
        ASSERT_TRUE(object) << "gone early, at frame " << p.frames;
        EXPECT_NEAR(alphaOf(hit), p.alpha, 1e-4f) << "frame " << p.frames;
    }
    step(2);
    EXPECT_FALSE(object) << "the flash removes itself once it has run its length";
}

TEST_F(PainFlashTest, StrongerThanOpaqueShowsOpaque) {
    // The player sends twice the damage as alpha: a 20-point hit is alpha 40.
    PainFlash& hit = flash({1.0f, 0.0f, 0.0f, 40.0f}, 0.75f);
    EXPECT_FLOAT_EQ(alphaOf(hit), 1.0f);
    step(15);
    EXPECT_NEAR(alphaOf(hit), 2.0f / 3.0f, 1e-4f);
}

TEST_F(PainFlashTest, CoversTheWholeScreenWhateverItsSize) {
    device.setScreenSize(1080, 1920);
    PainFlash& hit = flash(Color::red(), 0.75f);
    step();
    EXPECT_EQ(hit.element()->screenRect(ui.screenSize()), (Rect{0, 0, 1080, 1920}));
    device.setScreenSize(1920, 1080); // the phone turned
    step();
    EXPECT_EQ(hit.element()->screenRect(ui.screenSize()), (Rect{0, 0, 1920, 1080}));
    const auto shown = ui.hudTextures();
    EXPECT_NE(std::find(shown.begin(), shown.end(), hit.element()), shown.end()) << "drawn by the HUD";
}

TEST_F(PainFlashTest, OverlappingHitsEachHaveTheirOwnFlash) {
    PainFlash& first = flash({1, 0, 0, 0.5f}, 0.75f);
    step(30);
    PainFlash& second = flash({1, 0, 0, 0.5f}, 0.75f);
    EXPECT_NE(first.element(), second.element());
    Ref<GameObject> firstObject(&first.gameObject()), secondObject(&second.gameObject());
    step(16);
    EXPECT_FALSE(firstObject);
    EXPECT_TRUE(secondObject);
    EXPECT_NEAR(alphaOf(second), 0.5f * (1.0f - 16.0f / 45.0f), 1e-4f);
    EXPECT_FALSE(flashTemplate.activeSelf()) << "the template stays as it was";
}

TEST_F(PainFlashTest, RunsThroughStoppedTime) {
    engine.time().setTimeScale(0.0f);
    PainFlash& hit = flash({1, 0, 0, 1}, 0.5f);
    Ref<GameObject> object(&hit.gameObject());
    step(15);
    EXPECT_NEAR(alphaOf(hit), 0.5f, 1e-4f);
    step(16);
    EXPECT_FALSE(object);
}

TEST_F(PainFlashTest, ALengthThatIsNoLengthEndsAtOnceWithAWarning) {
    for (float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ScopedLogCapture log;
        PainFlash& hit = flash(Color::red(), length);
        Ref<GameObject> object(&hit.gameObject());
        step();
        EXPECT_FALSE(object) << length;
        EXPECT_TRUE(log.contains("length", LogLevel::Warning)) << length;
    }
}

} // namespace
} // namespace platform::testing
