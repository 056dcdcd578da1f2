/*
 * Checks what a HandlerBinding does when a widget fires it: invoke looks up a handler by name,
 * passes on the stored argument or the widget's value, and reports whether the call was made.
 * MenuRecorder notes its calls as text, so the tests compare lists of strings. A binding that
 * cannot be carried out has to log a warning and reach no handler; the parameterized suite goes
 * through the ways a target or a name can fail.
 */
#include "platform/ui/HandlerBinding.h"

#include "platform/core/Log.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

class HandlerBindingTest : public UiTest {};

TEST_F(HandlerBindingTest, CallsTheHandlerWithTheBindingsArgument) {
    EXPECT_TRUE(HandlerBinding::call(menu, "PlayFunc", std::string("MainPanelPlay")).invoke("Play"));
    EXPECT_TRUE(HandlerBinding::call(menu, "LevelsFunc", 7).invoke("Level7"));
    EXPECT_TRUE(HandlerBinding::call(menu, "PauseFunc").invoke("Pause"));
    // A handler without an argument ignores the one it is given.
    EXPECT_TRUE(HandlerBinding::call(menu, "PauseFunc", 3).invoke("Pause"));
    EXPECT_EQ(menu.take(), (std::vector<std::string>{"PlayFunc(MainPanelPlay)", "LevelsFunc(7)",
                                                     "PauseFunc()", "PauseFunc()"}));
}

TEST_F(HandlerBindingTest, PassesTheWidgetsValueOnlyWhenAskedTo) {
    EXPECT_TRUE(HandlerBinding::callWithValue(menu, "MusicFunc").invoke("Music", 0.25f));
    // This binding keeps its own 1.0 and ignores the 0.25 given to invoke, while callWithValue
    // above passes the 0.25 on.
    HandlerBinding fixed = HandlerBinding::call(menu, "MusicFunc", 1.0f);
    EXPECT_TRUE(fixed.invoke("Music", 0.25f));
    EXPECT_EQ(menu.take(), (std::vector<std::string>{"MusicFunc(0.250000)", "MusicFunc(1.000000)"}));
}

TEST_F(HandlerBindingTest, SendsAMessageToEveryComponentOfTheTargetObject) {
    GameObject& target = engine.createObject("Target");
    auto& first = target.addComponent<MenuRecorder>();
    // Two components of one type on one object: a message has to reach both, whereas `call` is
    // bound to a single component.
    auto& second = target.addComponent<MenuRecorder>();
    EXPECT_TRUE(HandlerBinding::message(target, "LevelsFunc", 2).invoke("Level2"));
    EXPECT_EQ(first.take(), std::vector<std::string>{"LevelsFunc(2)"});
    EXPECT_EQ(second.take(), std::vector<std::string>{"LevelsFunc(2)"});
}

// `what` picks the branch in the test body and also names the test, so a new case needs the same
// text in both places.
struct Mistake {
    const char* what;
    const char* warning;
};

class HandlerBindingMistakeTest : public HandlerBindingTest, public ::testing::WithParamInterface<Mistake> {};

TEST_P(HandlerBindingMistakeTest, IsLoggedAndCallsNothing) {
    const std::string what = GetParam().what;
    // Stays default-built for "never set", the case without a branch below.
    HandlerBinding binding;
    GameObject& target = engine.createObject("Target");
    target.addComponent<MenuRecorder>();
    if (what == "unknown handler") binding = HandlerBinding::call(menu, "NoSuchFunc");
    if (what == "message nobody answers") binding = HandlerBinding::message(target, "NoSuchFunc");
    if (what == "inactive object") {
        binding = HandlerBinding::message(target, "PauseFunc");
        target.setActive(false);
    }
    if (what == "removed target") {
        GameObject& doomed = engine.createObject("Doomed");
        binding = HandlerBinding::call(doomed.addComponent<MenuRecorder>(), "PauseFunc");
        // The binding is made first and loses its target afterwards, so invoke has to notice that
        // the component is gone.
        engine.destroy(doomed);
    }
    // The capture starts after the binding is built, so the warning has to come from invoke
    // itself.
    ScopedLogCapture log;
    EXPECT_FALSE(binding.invoke("Widget"));
    EXPECT_TRUE(log.contains(GetParam().warning, LogLevel::Warning)) << log.text();
    EXPECT_TRUE(menu.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scene, HandlerBindingMistakeTest,
    ::testing::Values(Mistake{"unknown handler", "\"Menu\" has no handler \"NoSuchFunc\""},
                      Mistake{"message nobody answers", "no component of \"Target\" has"},
                      Mistake{"inactive object", "\"Target\" is inactive"},
                      Mistake{"removed target", "is gone or was never set"},
                      Mistake{"never set", "is gone or was never set"}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "never set"
        // becomes "never_set".
        std::string name = param.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(HandlerBindingTest, AnArgumentOfTheWrongKindIsLoggedAndSkipped) {
    ScopedLogCapture log;
    // LevelsFunc takes an int, and a text is not converted to one.
    HandlerBinding::call(menu, "LevelsFunc", std::string("seven")).invoke("Level");
    EXPECT_TRUE(menu.calls.empty());
    EXPECT_TRUE(log.contains("an argument its handler does not take", LogLevel::Warning));
}

} // namespace
} // namespace ui_test
