// The flickering light: its range, its noise row and two lights on one row.

#include "scene/Lightflicker.h"

#include "platform/graphics/Light.h"
#include "tests/scene/SceneFixture.h"

#include <vector>

namespace scene_testing {
namespace {

// Builds lamps that carry a Light and a Lightflicker, and samples what the flicker writes into the
// lights.
class LightflickerTest : public SceneTest {
protected:
    Lightflicker& flickering(const std::string& name, float lowest, float highest) {
        // The scope stays open until the return, so the component is added and both its limits are
        // set within it.
        Engine::BuildScope build(engine);
        GameObject& lamp = engine.createObject(name);
        lamp.addComponent<Light>();
        Lightflicker& flicker = lamp.addComponent<Lightflicker>();
        flicker.minFlickerIntensity = lowest;
        flicker.maxFlickerIntensity = highest;
        return flicker;
    }
    /// The intensities of the lights, frame by frame, for `frames` frames.
    std::vector<std::vector<float>> record(const std::vector<Lightflicker*>& lights, int frames) {
        // Indexed by light first and frame second: seen[1][0] is the second light after the first
        // step.
        std::vector<std::vector<float>> seen(lights.size());
        for (int frame = 0; frame < frames; ++frame) {
            step();
            for (std::size_t i = 0; i < lights.size(); ++i)
                seen[i].push_back(lights[i]->gameObject().getComponent<Light>()->intensity);
        }
        return seen;
    }
};

TEST_F(LightflickerTest, IntensityStaysBetweenItsLowestAndHighestAndDoesFlicker) {
    struct Range {
        float lowest, highest;
    };
    // Lamps of earlier rounds stay in the scene and go on running; record reads only the one
    // passed to it.
    for (Range range : {Range{0.5f, 2.5f}, Range{1.0f, 1.2f}, Range{0.0f, 8.0f}}) {
        SCOPED_TRACE(testing::Message() << range.lowest << ".." << range.highest);
        Lightflicker& flicker = flickering("Tube", range.lowest, range.highest);
        // Copies the row, because the vector that record returns is gone at the end of this
        // statement.
        const std::vector<float> seen = record({&flicker}, 500)[0];
        float low = seen.front(), high = seen.front();
        for (float intensity : seen) {
            EXPECT_GE(intensity, range.lowest);
            EXPECT_LE(intensity, range.highest);
            low = std::min(low, intensity);
            high = std::max(high, intensity);
        }
        // The swing has to cover more than a tenth of the range: over 0.2 for 0.5..2.5, over 0.02
        // for 1.0..1.2. A constant intensity would pass the bounds checks alone.
        EXPECT_GT(high - low, 0.1f * (range.highest - range.lowest)) << "it flickers";
        EXPECT_EQ(flicker.mylight.get(), flicker.gameObject().getComponent<Light>());
    }
}

TEST_F(LightflickerTest, EachLightPicksItsOwnNoiseRowAndTwoOnOneRowFlickerAlike) {
    Lightflicker& first = flickering("Tube 1", 0.5f, 2.5f);
    Lightflicker& second = flickering("Tube 2", 0.5f, 2.5f);
    Lightflicker& third = flickering("Tube 3", 0.5f, 2.5f);
    // One step lets each light pick its row. The rows are overwritten only afterwards, so the pick
    // cannot replace the values set by the test.
    step();
    for (Lightflicker* light : {&first, &second, &third}) {
        EXPECT_GE(light->randomintensity, 0.0f);
        EXPECT_LE(light->randomintensity, 6.0f);
    }
    EXPECT_NE(first.randomintensity, second.randomintensity);

    second.randomintensity = first.randomintensity;
    // This may lie above 6, the top of the range for picked rows: a first row of 5 gives 7.5. Here
    // it only has to differ from the first row.
    third.randomintensity = first.randomintensity + 2.5f;
    const auto seen = record({&first, &second, &third}, 200);
    // Compared exactly over all 200 frames, so two lights on one row may not differ in any other
    // input, such as a time offset of their own.
    EXPECT_EQ(seen[0], seen[1]) << "same row, same flicker";
    EXPECT_NE(seen[0], seen[2]) << "another row flickers otherwise";
}

TEST_F(LightflickerTest, ALightAddedLaterIsFoundAndOneRemovedIsLetGo) {
    GameObject& lamp = engine.createObject("Lamp");
    Lightflicker& flicker = lamp.addComponent<Lightflicker>();
    // Without a Light on the object the flicker has to keep running and leave its reference empty.
    step(3);
    EXPECT_FALSE(flicker.mylight);
    Light& light = lamp.addComponent<Light>();
    // A bright start makes the bound below telling: a single step has to both find the light and
    // bring its intensity down to the highest allowed.
    light.intensity = 100.0f;
    step();
    EXPECT_EQ(flicker.mylight.get(), &light);
    EXPECT_LE(light.intensity, flicker.maxFlickerIntensity);
    // The reference named light must not be used after this; only the flicker's own handle is
    // looked at.
    engine.destroy(light);
    step();
    EXPECT_FALSE(flicker.mylight);
}

} // namespace
} // namespace scene_testing
