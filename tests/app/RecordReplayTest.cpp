// A bot's run recorded and replayed from the file alone: the replay follows it to its last frame,
// and a frame changed in the file, a changed level map or a broken file is caught.

#include "ads/AdsManager.h"
#include "app/BotRuns.h"
#include "app/Recorder.h"
#include "save/LevelProgress.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

class RecordReplayTest : public ::testing::Test {
protected:
    fs::path folder;
    fs::path file;
    // No maps folder beside this program: the compiled-in maps are played.
    const char* program = "/nonexistent/zombie-siege-headless";

    RecordReplayTest() {
        std::string pattern = (fs::temp_directory_path() / "zs-replay-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        file = folder / "run.rec";
        fresh();
    }
    ~RecordReplayTest() override {
        fs::remove_all(folder);
        fresh();
    }
    static void fresh() {
        save::resetLevelNo();
        AdsManager::ResetInstance();
    }
    std::string read() const {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string& text) const { std::ofstream(file) << text; }

    /// Records the practised bot on level 2; the result's line.
    std::string record() {
        const ParseResult parsed = parseCommandLine(
            std::vector<const char*>{"--bot", "--level", "2", "--seed", "11", "--record", file.c_str()});
        EXPECT_EQ(parsed.error, "");
        const auto result = playBotRun(parsed.options, program);
        EXPECT_TRUE(result);
        fresh();
        return result ? result->line() : "";
    }
    /// Replays the file; its exit status, and what it printed in `said`.
    int replayed(std::string& said) {
        const ParseResult parsed = parseCommandLine(std::vector<const char*>{"--replay", file.c_str()});
        EXPECT_EQ(parsed.error, "");
        ::testing::internal::CaptureStdout();
        const int status = replay(parsed.options, program);
        said = ::testing::internal::GetCapturedStdout();
        fresh();
        return status;
    }
};

TEST_F(RecordReplayTest, AReplayOfTheBotsRunFollowsItToTheEnd) {
    EXPECT_NE(record().find("outcome=won"), std::string::npos);
    std::string said;
    EXPECT_EQ(replayed(said), 0) << said;
    EXPECT_NE(said.find("the replay matches the recording"), std::string::npos) << said;
}

TEST_F(RecordReplayTest, AChangedFrameIsCaughtAtTheNextCheckWithThePartThatDiffers) {
    record();
    std::string text = read();
    // The first turn of the look stick, pushed much harder.
    const std::size_t at = text.find("\tJoystick Look X=");
    ASSERT_NE(at, std::string::npos);
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    const long frame = std::stol(text.substr(lineStart, at - lineStart));
    const std::size_t valueEnd = text.find_first_of("\t\n", at + 1);
    text.replace(at, valueEnd - at, "\tJoystick Look X=1");
    write(text);

    std::string said;
    EXPECT_EQ(replayed(said), 1);
    const long nextCheck = (frame / kCheckEvery + 1) * kCheckEvery;
    EXPECT_NE(said.find("differs from the recording at frame " + std::to_string(nextCheck) + ": positions"),
              std::string::npos)
        << said;
}

TEST_F(RecordReplayTest, ARecordingOfAnotherBuildListOrABrokenOneIsNotReplayed) {
    record();
    std::string text = read();
    const std::size_t at = text.find("scene 2 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 8, 16, "0123456789abcdef"); // as if Level 2's map had changed
    write(text);
    std::string said;
    EXPECT_EQ(replayed(said), 1);
    EXPECT_NE(said.find("the build list differs from the recording's (Level 2)"), std::string::npos) << said;

    write("zombie-siege recording 1\nseed 1\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(replayed(said), 2) << "no end line";
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ends early"), std::string::npos);
}

} // namespace
} // namespace app
