/*
 * Plays the game headless, level after level, until the wanted time is used up or a round fails. A
 * running round number gives soak the level, player and seed for playRound, which starts the game
 * in a fresh engine and steps it, testing the invariants after each step. Simulated time is fixed
 * at 1/60 s a frame, so round limits count frames while the overall deadline follows the real
 * clock.
 */
#include "app/Soak.h"

#include "app/GameSetup.h"
#include "bot/Bot.h"
#include "bot/BotHands.h"
#include "bot/Invariants.h"
#include "bot/LevelWatch.h"
#include "bot/RandomHands.h"
#include "content/BuildList.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/device/Device.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace app {

namespace {

// A random player rarely ends a level: two minutes of it, then the next.
constexpr int kRandomFrames = 2 * 60 * 60;
constexpr int kBotFrames = 10 * 60 * 60;

// soak casts rounds % 3 to this type, so the values must stay 0 to 2 without gaps; a fourth player
// needs a new modulus there.
enum class Player { Random, NewBot, PractisedBot };

const char* nameOf(Player player) {
    switch (player) {
    case Player::Random:
        return "random hands";
    case Player::NewBot:
        return "the new player";
    case Player::PractisedBot:
        return "the practised player";
    }
    return "";
}

struct Round {
    int level = 1;
    Player player = Player::Random;
    std::uint64_t seed = 1;
};

// Plays one level; false when an invariant broke (said on stdout).
bool playRound(const LaunchOptions& base, const Round& round, const char* argv0, std::int64_t& frames) {
    // A copy, so one round's level, scene and seed do not carry over into the next.
    LaunchOptions options = base;
    options.soakMinutes = 0.0;
    options.level = round.level;
    options.scene = content::levelSceneName(round.level);
    options.seed = round.seed;
    options.freshSave = true;
    platform::Engine engine({.seed = options.seed});
    platform::HeadlessRunner runner(engine, {.frameSeconds = 1.0 / 60.0, .seed = options.seed});
    std::optional<platform::GameServices> services =
        startGame(engine, options, mapFolderBesideProgram(argv0));
    if (!services) return false;
    // Random taps reach the menus' store and promotion links: nothing is opened from a soak.
    services->device.setLinkLauncher([](const std::string&) { return true; });
    bot::BotHands hands(services->script, services->ui);
    std::optional<bot::Bot> bot;
    std::optional<bot::RandomHands> monkey;
    if (round.player == Player::Random)
        monkey.emplace(engine, hands, round.seed);
    else
        bot.emplace(engine, hands, round.player == Player::NewBot ? bot::newPlayer() : bot::practisedPlayer(),
                    round.seed);
    // Just one of the two optionals was filled above, so monkey needs no check when bot is empty.
    // The lambda refers to both, so the runner must not step once they are gone.
    runner.setScript([&](platform::Engine&, std::int64_t) {
        if (bot)
            bot->act();
        else
            monkey->act();
    });
    bot::LevelWatch watch(engine, round.level, round.seed);
    const int limit = bot ? kBotFrames : kRandomFrames;
    // The && chain below stops early, so this falls only for a bot whose level is decided: the
    // first such frame leaves 299 and the 300th ends the round. Random hands play on to their
    // limit.
    int afterDecided = 5 * 60;
    for (int frame = 0; frame < limit; ++frame) {
        runner.step();
        ++frames;
        if (const std::optional<std::string> broken = bot::brokenInvariant(engine)) {
            std::printf("Level %d, %s, seed %llu, frame %lld (scene \"%s\"): %s\n", round.level,
                        nameOf(round.player), static_cast<unsigned long long>(round.seed),
                        static_cast<long long>(engine.time().frameCount()),
                        engine.scenes().activeSceneName().c_str(), broken->c_str());
            return false;
        }
        watch.observe();
        // Five seconds more once the bot's level is decided: its panels come up, then the next level.
        if (bot && watch.decided() && --afterDecided <= 0) break;
    }
    std::printf("Level %d, %s, seed %llu: %lld frames, %s\n", round.level, nameOf(round.player),
                static_cast<unsigned long long>(round.seed),
                static_cast<long long>(engine.time().frameCount()),
                watch.decided() ? (watch.result().won() ? "won" : "lost") : "undecided");
    std::fflush(stdout);
    engine.shutdown();
    return true;
}

} // namespace

// The deadline is tested only between rounds, so a round begun just before it still runs to its
// own end and the soak may last longer than asked.
int soak(const LaunchOptions& options, const char* argv0) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto deadline = began + std::chrono::duration<double, std::ratio<60>>(options.soakMinutes);
    std::int64_t frames = 0;
    int rounds = 0;
    while (Clock::now() < deadline) {
        // Round 4, for example, gets 4 % 3 = 1, the new player, and the launch seed plus 4. Levels
        // count from 1 and wrap after kLevelCount.
        const Round round{rounds % content::kLevelCount + 1, static_cast<Player>(rounds % 3),
                          options.seed + static_cast<std::uint64_t>(rounds)};
        if (!playRound(options, round, argv0, frames)) return 1;
        ++rounds;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("soak: %d levels, %lld frames in %.0f s, every invariant held in every frame\n", rounds,
                static_cast<long long>(frames), seconds);
    return 0;
}

} // namespace app
