// The game's window executable as a player or a script starts it: its help, a wrong option, and
// a screenshot after a number of frames. Runs that open the window need a display (scripts/test
// starts a virtual one).

#include "tests/app/ProgramRun.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Built without the window (ZS_BUILD_WINDOW off) there is nothing to start.
#ifdef ZS_GAME_WINDOW

namespace {

namespace fs = std::filesystem;

class GameWindowProgram : public ::testing::Test {
protected:
    fs::path scratch;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zs-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    apptest::Outcome run(const std::vector<std::string>& arguments, const char* program = ZS_GAME_WINDOW) {
        return apptest::runProgram(program, arguments, scratch / "output.txt");
    }
};

TEST_F(GameWindowProgram, AnswersHelpAndRefusesWhatItDoesNotKnowWithStatusTwo) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0, "--screenshot"},
        {"an unknown option", {"--fullscreen"}, 2, "unknown option \"--fullscreen\""},
        {"a screenshot without a file", {"--screenshot"}, 2, "needs a value"},
        {"an empty screenshot file", {"--screenshot", ""}, 2, "needs a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const apptest::Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    }
    const apptest::Outcome headless =
        run({"--screenshot", (scratch / "shot.png").string()}, ZS_HEADLESS_RUNNER);
    EXPECT_EQ(headless.status, 2) << "the headless runner draws nothing";
}

TEST_F(GameWindowProgram, WritesAScreenshotOfTheLastFrameAndQuits) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path shot = scratch / "shot.png";
    const apptest::Outcome outcome =
        run({"--data-dir", (scratch / "data").string(), "--frames", "3", "--screenshot", shot.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream png(shot, std::ios::binary);
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "a PNG file";
    EXPECT_GT(fs::file_size(shot), 1000u);
}

} // namespace

#endif
