#pragma once
// --record and --replay: a run written down as it is played (bot/Recording.h has the file), and
// played back from the file alone, its state checked against the recorded digests every 60 frames.

#include "app/CommandLine.h"
#include "bot/BotHands.h"
#include "bot/Recording.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {
class Engine;
struct GameServices;
} // namespace platform

namespace app {

/// Frames between two state checks.
inline constexpr std::int64_t kCheckEvery = 60;

/// The build list the options give, with the fingerprint of each level's map as the game would
/// read it (the maps folder beside the game first, then the compiled-in maps; a --map file in
/// place of its level).
std::vector<bot::SceneEntry> buildListOf(const LaunchOptions& options,
                                         const std::optional<std::filesystem::path>& mapFolder);

class Recorder {
public:
    Recorder(platform::Engine& engine, const LaunchOptions& options,
             const std::optional<std::filesystem::path>& mapFolder);

    /// Notes what the run starts from; call before the first scene loads.
    void start(platform::GameServices& services);
    void frame(std::int64_t frame, const bot::HandsFrame& hands);
    void afterFrame(std::int64_t frame);
    /// Writes the file; false, after saying why, when it cannot.
    bool finish();

private:
    platform::Engine& engine_;
    std::filesystem::path file_;
    bot::Recording recording_;
};

/// --replay: 0 when the replay matched the recording to its end, 1 when it went another way (the
/// first frame checked that differs and the parts of the state that differ are printed), 2 when
/// the file cannot be read or the game cannot start.
int replay(const LaunchOptions& options, const char* argv0);

} // namespace app
