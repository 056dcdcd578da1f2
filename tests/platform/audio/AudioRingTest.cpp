/*
 * Checks that a ring of interleaved audio frames hands them back in the order they went in, first
 * on one thread with hand-counted partial writes and reads, then with a writer and a reader
 * running at once. Both calls count in frames, while the buffers hold two floats per frame.
 */
#include "platform/audio/AudioRing.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace platform::testing {
namespace {

TEST(AudioRingTest, FramesComeOutInOrderAcrossTheWrap) {
    // Three frames in and four more later make seven for five places, so the second write has to
    // wrap.
    AudioRing ring(5, 2);
    const float first[] = {1, 1, 2, 2, 3, 3};
    EXPECT_EQ(ring.write(first, 3), 3u);
    float out[10] = {};
    EXPECT_EQ(ring.read(out, 2), 2u);
    EXPECT_EQ(out[2], 2.0f);
    const float second[] = {4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    EXPECT_EQ(ring.write(second, 5), 4u); // one frame is still queued: room for four
    EXPECT_EQ(ring.queued(), 5u);
    EXPECT_EQ(ring.read(out, 10), 5u);
    const float expected[] = {3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(ring.read(out, 1), 0u);
    EXPECT_EQ(ring.framesRead(), 7u);
}

TEST(AudioRingTest, OneWriterAndOneReaderOnTwoThreadsLoseNothing) {
    constexpr std::size_t kFrames = 200000;
    AudioRing ring(777, 2);
    std::thread writer([&] {
        std::vector<float> chunk;
        std::size_t next = 0;
        while (next < kFrames) {
            // Chunks run from 1 to 300 frames, so their edges keep shifting against the 777-frame
            // ring; the minimum trims the last one to end exactly at kFrames.
            const std::size_t count = std::min<std::size_t>(1 + next % 300, kFrames - next);
            chunk.clear();
            for (std::size_t i = 0; i < count; ++i)
                chunk.insert(chunk.end(), 2, static_cast<float>(next + i));
            std::size_t done = 0;
            // A full ring may take part of a chunk or none, so the rest is offered again from the
            // first frame not yet accepted.
            while (done < count)
                done += ring.write(chunk.data() + done * 2, count - done);
            next += count;
        }
    });
    std::vector<float> out(512 * 2);
    std::size_t expected = 0;
    bool inOrder = true;
    while (expected < kFrames) {
        // Asks for 1 to 511 frames, which stays within the 512 that out holds.
        const std::size_t got = ring.read(out.data(), 1 + expected % 511);
        for (std::size_t i = 0; i < got; ++i) {
            // Frame numbers below 200000 are exact as floats, so equality is a fair test.
            inOrder = inOrder && out[i * 2] == static_cast<float>(expected) && out[i * 2 + 1] == out[i * 2];
            ++expected;
        }
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.framesRead(), kFrames);
}

} // namespace
} // namespace platform::testing
