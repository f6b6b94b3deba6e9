/*
 * Checks the time functions against the real clock and under TFakeClock, which, while it exists,
 * supplies every tick count and performance counter reading and turns Sleep into an advance of the
 * clock. The performance counter counts nanoseconds. Fake clocks nest, and destroying one brings
 * back whichever clock was in use before it.
 */
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(Clock, RealClockNeverGoesBack)
{
    uint64_t first = GetTickCount64();
    LARGE_INTEGER a, b, frequency;
    ASSERT_TRUE(QueryPerformanceCounter(&a));
    Sleep(0);
    ASSERT_TRUE(QueryPerformanceCounter(&b));
    EXPECT_LE(a.QuadPart, b.QuadPart);
    EXPECT_LE(first, GetTickCount64());
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // A frequency of one billion means counter values are nanoseconds, so 1055 ms reads as
    // 1,055,000,000.
    EXPECT_EQ(1'000'000'000, frequency.QuadPart);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(Clock, FakeClockDrivesEveryReading)
{
    TFakeClock clock(1000);
    EXPECT_EQ(1000u, GetTickCount());
    EXPECT_EQ(1000u, timeGetTime());
    EXPECT_EQ(1000u, GetTickCount64());
    clock.Advance(55);
    EXPECT_EQ(1055u, GetTickCount());
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    EXPECT_EQ(1'055'000'000, counter.QuadPart);
    // 999,999 ns is less than a millisecond, so the tick stays at 1055; one more nanosecond makes
    // it 1056.
    clock.AdvanceNanoseconds(999'999);
    EXPECT_EQ(1055u, GetTickCount());
    clock.AdvanceNanoseconds(1);
    EXPECT_EQ(1056u, GetTickCount());
}

TEST(Clock, SleepMovesAFakeClockInsteadOfWaiting)
{
    TFakeClock clock;
    Sleep(60'000);
    EXPECT_EQ(60'000u, GetTickCount());
    // A Sleep on another thread advances the same fake clock.
    std::thread other([] { Sleep(500); });
    other.join();
    EXPECT_EQ(60'500u, GetTickCount());
}

TEST(Clock, TickCountWrapsAfter49Days)
{
    // 0xFFFFFFF0 plus 0x20 is 0x100000010; the 32-bit tick keeps only the low 32 bits, 0x10, while
    // the 64-bit count keeps it all.
    TFakeClock clock(0xFFFFFFF0ull);
    DWORD before = GetTickCount();
    clock.Advance(0x20);
    DWORD after = GetTickCount();
    EXPECT_EQ(0x10u, after);
    EXPECT_EQ(0x20u, after - before); // the unsigned difference survives the wrap
    EXPECT_EQ(0x100000010ull, GetTickCount64());
}

TEST(Clock, FakeClocksNestAndRestoreTheRealOne)
{
    {
        TFakeClock outer(5);
        {
            TFakeClock inner(7);
            EXPECT_EQ(7u, GetTickCount());
        }
        EXPECT_EQ(5u, GetTickCount());
        outer.SetMilliseconds(9);
        EXPECT_EQ(9u, GetTickCount());
    }
    // The optional ends this fake clock before the scope does, so the reading after reset comes
    // from the real clock.
    std::optional<TFakeClock> far(std::in_place, 1'000'000'000'000ull);
    EXPECT_EQ(1'000'000'000'000ull, GetTickCount64());
    far.reset();
    EXPECT_LT(GetTickCount64(), 1'000'000'000'000ull);
}

} // namespace
