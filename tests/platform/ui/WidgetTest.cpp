/*
 * Sets values on sliders, toggles and images directly, without touches or frames, and checks that
 * they stay in range, ignore NaN and report a change only when the stored value really changes.
 * Handlers write each report into the menu's call list, which shows both missing and surplus
 * calls. The last test copies a whole panel and taps the copy.
 */
#include "platform/core/Log.h"
#include "tests/platform/ui/UiFixture.h"

#include <limits>

namespace ui_test {
namespace {

class SliderTest : public UiTest {
protected:
    Slider& slider = engine.createObject("MusicSlider", &canvas.transform()).addComponent<Slider>();
    // The binding is in place before each test body, so even the first change is recorded.
    void SetUp() override { slider.onValueChanged.add(HandlerBinding::callWithValue(menu, "MusicFunc")); }
};

TEST_F(SliderTest, KeepsItsValueInsideTheRangeAndReportsEachChange) {
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.setValue(4.5f);
    // Above the range, so 10 is stored and reported, not 12.
    slider.setValue(12.0f);
    slider.setValue(-3.0f);
    slider.setValue(-1.0f); // still 0: no change, no call
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(menu.take(), (std::vector<std::string>{"MusicFunc(4.500000)", "MusicFunc(10.000000)",
                                                     "MusicFunc(0.000000)"}));
}

TEST_F(SliderTest, WholeNumbersRoundAndQuietSettingCallsNothing) {
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    slider.setValue(3.4f);
    EXPECT_EQ(slider.value(), 3.0f);
    // 3.2 becomes 3, which is the value already held, so no second call is made.
    slider.setValue(3.2f); // rounds to the same whole number
    // The quiet setter still rounds, 8.6 to 9; it only skips the handlers.
    slider.setValueWithoutNotify(8.6f);
    EXPECT_EQ(slider.value(), 9.0f);
    EXPECT_EQ(menu.take(), std::vector<std::string>{"MusicFunc(3.000000)"});
}

TEST_F(SliderTest, ReadsWithinTheRangeAfterTheRangeChanges) {
    slider.maxValue = 10;
    slider.setValueWithoutNotify(8);
    // The stored 8 is now out of range, and reading it gives 5 without another set.
    slider.maxValue = 5;
    EXPECT_EQ(slider.value(), 5.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
    // With both ends at 5 the share along the track would be 0 / 0; it must read as 0.
    slider.minValue = 5; // empty range
    EXPECT_EQ(slider.value(), 5.0f);
    EXPECT_EQ(slider.normalizedValue(), 0.0f);
    slider.minValue = 6; // reversed: still within both ends
    EXPECT_GE(slider.value(), 5.0f);
    EXPECT_LE(slider.value(), 6.0f);
}

TEST_F(SliderTest, RefusesNaN) {
    slider.setValueWithoutNotify(0.5f);
    ScopedLogCapture log;
    // NaN compares false with both ends, so clamping by comparison would not stop it.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    slider.setNormalizedValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_TRUE(menu.calls.empty());
    EXPECT_TRUE(log.contains("\"MusicSlider\": value NaN ignored", LogLevel::Warning));
}

TEST_F(UiTest, ToggleReportsOnlyRealChangesWithOneOrZero) {
    Toggle& toggle = engine.createObject("AutoFire", &canvas.transform()).addComponent<Toggle>();
    toggle.onValueChanged.add(HandlerBinding::callWithValue(menu, "ToggleValue"));
    toggle.onValueChanged.add(HandlerBinding::call(menu, "PauseFunc"));
    EXPECT_TRUE(toggle.isOn());
    toggle.setIsOn(true);
    toggle.setIsOn(false);
    // Puts the toggle back on silently, so the next line asks for the state it already has.
    toggle.setIsOnWithoutNotify(true);
    toggle.setIsOn(true);
    EXPECT_EQ(menu.take(), (std::vector<std::string>{"ToggleValue(0)", "PauseFunc()"}));
}

TEST_F(UiTest, ImageFillStaysWithinZeroAndOne) {
    Image& bar = engine.createObject("Bar", &canvas.transform()).addComponent<Image>();
    bar.setFillAmount(0.4f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.4f);
    bar.setFillAmount(3.0f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    bar.setFillAmount(-1.0f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    ScopedLogCapture log;
    // The bar was at 0 and stays there.
    bar.setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    EXPECT_TRUE(log.contains("fill amount NaN ignored", LogLevel::Warning));
}

TEST_F(UiTest, CopiesOfAPanelKeepTheirBindingsAndJoinTheUi) {
    GameObject& original = panel("PromoCard");
    Button& press = button("Press", original, {0, 0}, HandlerBinding::call(menu, "LevelsFunc", 4));
    press.rect = UiRect::centered({0, 0}, {200, 80});
    // With the original hidden, only the copy's button can take the tap. The copy is then
    // activated explicitly.
    original.setActive(false);
    GameObject& copy = engine.instantiate(original);
    copy.setActive(true);
    ASSERT_EQ(ui.widgetsInDrawOrder().size(), 1u);
    tap(at({0, 0}));
    // The copied binding still has its target and its argument 4.
    EXPECT_EQ(menu.take(), std::vector<std::string>{"LevelsFunc(4)"});
}

} // namespace
} // namespace ui_test
