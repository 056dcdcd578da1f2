// Clips made once per run: every asker of a key gets the one clip, made once, from any thread.

#include "platform/audio/ClipCache.h"

#include "platform/audio/Synth.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(ClipCacheTest, EachKeyIsMadeOnceAndSharedAndAFailedRecipeIsAskedAgain) {
    ClipCache cache;
    int made = 0;
    // Counts its own runs, which tells a cached answer from a freshly made clip.
    const auto click = [&] {
        ++made;
        return synth::finish("click", synth::tone(1200.0f, 0.03f));
    };
    const AudioClipPtr first = cache.get("click 1200", click);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.get("click 1200", click), first);
    EXPECT_EQ(made, 1);
    EXPECT_NE(cache.get("click 900", click), first) << "another key, another clip";
    EXPECT_EQ(made, 2);

    // A null result goes back to the caller but is not stored, so the next request for the key
    // runs its recipe.
    EXPECT_EQ(cache.get("broken", [] { return AudioClipPtr(); }), nullptr);
    EXPECT_FALSE(cache.contains("broken"));
    EXPECT_TRUE(cache.get("broken", click)) << "a recipe that gave nothing is asked again";

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(first->name(), "click") << "a clip in use outlives the cache's hold on it";
}

TEST(ClipCacheTest, ARecipeMayAskForOtherClipsAndThreadsAllGetTheStoredOne) {
    ClipCache cache;
    // The recipe calls get on the same cache while the outer get is still running, so a plain
    // mutex held across the recipe would block here for good.
    const AudioClipPtr layered = cache.get("shot", [&] {
        const AudioClipPtr crack =
            cache.get("crack", [] { return synth::finish("crack", synth::noise(0.1f)); });
        return synth::finish("shot", synth::mix({*crack, synth::tone(80.0f, 0.1f)}));
    });
    ASSERT_TRUE(layered);
    EXPECT_TRUE(cache.contains("crack"));

    // Atomic because recipes for one key may overlap on several threads. That is also why the
    // count below is only required to be at least one: what must hold is that all eight callers
    // receive the same clip.
    std::atomic<int> made{0};
    std::vector<AudioClipPtr> seen(8);
    std::vector<std::thread> loaders;
    for (std::size_t i = 0; i < seen.size(); ++i)
        loaders.emplace_back([&, i] {
            // Each thread writes its own element of a vector that is not resized, so the results
            // need no lock; i is captured by value because the loop goes on changing it.
            seen[i] = cache.get("groan", [&] {
                ++made;
                return synth::finish("groan", synth::sweep(200.0f, 90.0f, 0.2f));
            });
        });
    for (std::thread& loader : loaders)
        loader.join();
    EXPECT_GE(made.load(), 1);
    for (const AudioClipPtr& clip : seen)
        EXPECT_EQ(clip, seen.front());
}

} // namespace
} // namespace platform
