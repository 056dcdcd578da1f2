/*
 * Runs one level in a loop: the script has the bot act, the step advances the game, and the watch
 * judges the result before afterFrame is told.
 */
#include "bot/BotRun.h"

#include "bot/Bot.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"

namespace bot {

RunResult playLevel(platform::HeadlessRunner& runner, platform::GameServices& services,
                    const BotRunOptions& options) {
    platform::Engine& engine = runner.engine();
    BotHands hands(services.script, services.ui);
    if (options.onHands) hands.onApply(options.onHands);
    Bot player(engine, hands, options.skill, options.seed);
    LevelWatch watch(engine, options.level, options.seed);
    runner.setScript([&player](platform::Engine&, std::int64_t) { player.act(); });
    for (int frame = 0; frame < options.maxFrames && !watch.decided(); ++frame) {
        runner.step();
        watch.observe();
        if (options.afterFrame) options.afterFrame(engine.time().frameCount());
    }
    // The script holds a reference to the local player, so the runner must drop it before this
    // function returns.
    runner.setScript({});
    watch.timeOut();
    return watch.result();
}

} // namespace bot
