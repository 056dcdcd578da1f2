// The level's fades: in from black as a level begins, out to black as the player dies or
// restarts, each for its length and in its direction.

#include "platform/kit/SceneFader.h"

#include "platform/core/Reference.h"
#include "platform/ui/HudTextureElement.h"
#include "tests/platform/kit/KitTestScene.h"

#include <cmath>

namespace platform::testing {
namespace {

class SceneFaderTest : public KitTest {
protected:
    // Built while the fixture is constructed, after the KitTest base with its engine, so every
    // test has a template without a SetUp.
    GameObject& fadeTemplate = makeTemplate();

    GameObject& makeTemplate() {
        Engine::BuildScope build(engine);
        GameObject& made = engine.createObject("LevelLoadFade");
        made.addComponent<SceneFader>();
        // A template may carry its own element; it must not cover the level before a fade.
        made.addComponent<HudTextureElement>().pixelInset = {0, 0, 1280, 720};
        return made;
    }

    // Copies the template and starts the copy at once. A fade in destroys its own object at the
    // end, so the returned reference is good only until then; hold a Ref to ask about it later.
    SceneFader& fade(Color color, float length, FadeDirection direction) {
        SceneFader& made = *engine.instantiate(fadeTemplate).getComponent<SceneFader>();
        made.StartFade(color, length, direction);
        return made;
    }

    // Reads through element() without a null check, so the fader needs its element first.
    static float alphaOf(const SceneFader& fader) { return fader.element()->color.a; }
};

TEST_F(SceneFaderTest, EachDirectionRunsForItsLength) {
    struct Case {
        FadeDirection direction;
        float length;
        float alphaAtStart, alphaHalfway, alphaAtEnd;
        bool staysAfterwards;
    };
    // Only a fade in removes itself; a fade out stays at full strength until somebody destroys it.
    const Case cases[] = {
        {FadeDirection::In, 2.0f, 1.0f, 0.5f, 0.0f, false}, // the level appears, then the fader goes
        {FadeDirection::Out, 1.0f, 0.0f, 0.5f, 1.0f, true}, // death: black, held for the panel
        {FadeDirection::Out, 2.0f, 0.0f, 0.5f, 1.0f, true}, // restart: black until the reload
    };
    for (const Case& c : cases) {
        SceneFader& fader = fade(Color::black(), c.length, c.direction);
        Ref<GameObject> object(&fader.gameObject());
        // 2 s gives 120 frames: half strength at frame 60, still fading at 119, and over by 121.
        const int frames = static_cast<int>(std::lround(c.length * 60.0f));
        EXPECT_FLOAT_EQ(alphaOf(fader), c.alphaAtStart);
        step(frames / 2);
        EXPECT_NEAR(alphaOf(fader), c.alphaHalfway, 1e-4f);
        EXPECT_TRUE(fader.fading());
        step(frames / 2 - 1);
        ASSERT_TRUE(object);
        EXPECT_TRUE(fader.fading()) << "still under way one frame before its length";
        step(2);
        EXPECT_EQ(static_cast<bool>(object), c.staysAfterwards);
        // After a fade in the fader is gone, so it may be read only inside this branch.
        if (c.staysAfterwards) {
            EXPECT_FALSE(fader.fading());
            EXPECT_TRUE(fader.holding());
            EXPECT_FLOAT_EQ(alphaOf(fader), c.alphaAtEnd);
            // 600 frames are 10 s, far beyond either fade's length.
            step(600);
            EXPECT_FLOAT_EQ(alphaOf(fader), 1.0f) << "held black";
            engine.destroy(fader.gameObject());
        }
    }
}

// This template is left active and is stepped like any object, so its full-screen element has to
// stay clear by itself until StartFade is called.
TEST_F(SceneFaderTest, TheTemplatesOwnElementShowsNothingBeforeAFade) {
    step();
    EXPECT_FLOAT_EQ(fadeTemplate.getComponent<HudTextureElement>()->color.a, 0.0f);
}

TEST_F(SceneFaderTest, AFadeInRunsBehindAPanelThatStoppedTime) {
    SceneFader& fader = fade(Color::black(), 2.0f, FadeDirection::In);
    Ref<GameObject> object(&fader.gameObject());
    // With time scale 0 the fade can only advance on unscaled time. 60 frames are 1 s of its 2 s,
    // hence half; 62 more make 122, past the end at 120.
    engine.time().setTimeScale(0.0f); // a briefing panel stops the level at once
    step(60);
    EXPECT_NEAR(alphaOf(fader), 0.5f, 1e-4f);
    step(62);
    EXPECT_FALSE(object);
}

TEST_F(SceneFaderTest, ColourAndTextureAreShown) {
    SceneFader& fader = *engine.instantiate(fadeTemplate).getComponent<SceneFader>();
    fader.fadeTexture = "Vignette";
    fader.StartFade({0.2f, 0.3f, 0.4f, 0.8f}, 1.0f, FadeDirection::Out);
    // 30 of 60 frames: the alpha has climbed from 0 to 0.8 * 0.5 = 0.4, while red, green and blue
    // stay as given.
    step(30);
    const Color shown = fader.element()->color;
    EXPECT_FLOAT_EQ(shown.r, 0.2f);
    EXPECT_FLOAT_EQ(shown.g, 0.3f);
    EXPECT_FLOAT_EQ(shown.b, 0.4f);
    EXPECT_NEAR(shown.a, 0.4f, 1e-4f) << "half of the colour's own alpha";
    EXPECT_EQ(fader.element()->texture, "Vignette");
    EXPECT_EQ(fader.element()->screenRect(ui.screenSize()), (Rect{0, 0, 1280, 720}));
}

TEST_F(SceneFaderTest, ANewFadeTakesOverFromTheOld) {
    SceneFader& fader = fade(Color::black(), 2.0f, FadeDirection::In);
    step(30);
    // The fade in stands at about 0.75 here, after 30 of its 120 frames. The new fade starts from
    // its own 0 and counts its own 60 frames, carrying over neither the old alpha nor the old
    // clock.
    fader.StartFade(Color::black(), 1.0f, FadeDirection::Out);
    EXPECT_FLOAT_EQ(alphaOf(fader), 0.0f);
    step(30);
    EXPECT_NEAR(alphaOf(fader), 0.5f, 1e-4f);
    step(31);
    EXPECT_TRUE(fader.holding());
}

} // namespace
} // namespace platform::testing
