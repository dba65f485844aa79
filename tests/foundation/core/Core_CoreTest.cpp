/*
 * Checks the core's start-up count, its clock and timers, and its seeded random numbers. The
 * start-up case needs a process in which the core is not yet initialized. The random generator is
 * shared state, so its case seeds it before each run of numbers.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Core_Core.h"
#include "Core_Random.h"

namespace {

TEST(CoreStartup, NestedPairsActOnlyAtTheOutermost) {
    EXPECT_FALSE(Core::IsInitialized());
    Core::Initialize();
    Core::Initialize();
    EXPECT_TRUE(Core::IsInitialized());
    Core::Shutdown();
    EXPECT_TRUE(Core::IsInitialized());
    Core::Shutdown();
    EXPECT_FALSE(Core::IsInitialized());
    // An unmatched shutdown does nothing.
    Core::Shutdown();
    Core::Initialize();
    EXPECT_TRUE(Core::IsInitialized());
    Core::Shutdown();
}

TEST(Clock, ReadsMilliseconds) {
    const double first = Core::GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    const double elapsed = Core::GetTime() - first;
    // The lower bound allows for rounding of the 16 ms sleep; the upper one would catch a clock
    // that counts microseconds, which would give about 16000.
    EXPECT_GE(elapsed, 15.0);
    EXPECT_LT(elapsed, 1000.0);
}

TEST(Timer, NeverStartedOrClearedIsZero) {
    Core::Timer timer;
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();
    timer.Clear();
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(Timer, StartWhileRunningKeepsTheStartTime) {
    Core::Timer timer;
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A restart here would bring the elapsed time back to about 0, below the 4 expected.
    timer.Start();
    EXPECT_GE(timer.GetElapsed(), 4.0);
}

TEST(Rand, FollowsTheFifteenBitSequence) {
    // The classic linear congruential generator seeded with 1.
    Core::SeedRand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(Core::Rand(), value);
    Core::SeedRand(12345);
    for (int i = 0; i < 10000; ++i) {
        const int value = Core::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Core::kRandMax);
    }
}

}  // namespace
