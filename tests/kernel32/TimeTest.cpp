/*
 * Checks the conversions between FILETIME, a 64-bit count of 100 ns ticks since 1601 split into
 * two halves, and calendar or local time. The local time test changes the process-wide TZ variable
 * and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/kernel32/kernel32.h"

namespace {

FILETIME FromTicks(std::uint64_t ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }

TEST(Time, SystemTimeRoundTripsThroughFileTime)
{
    // The third number is the day of the week, with Sunday as 0, and the fourth the day of the
    // month. The cases include the first day FILETIME can express and a leap day.
    struct Case {
        SYSTEMTIME time;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}},
        {{1970, 1, 4, 1, 0, 0, 0, 0}},
        {{2000, 2, 2, 29, 23, 59, 59, 999}},
        {{2026, 12, 0, 20, 9, 5, 3, 7}},
    };
    for (const auto& c : cases) {
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
}

TEST(Time, UnixEpochIsTheKnownTickCount)
{
    FILETIME ft = FromTicks(116444736000000000ULL);
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wYear, 1970);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 4); // a Thursday
    // With the top bit set the count would be negative as a signed 64-bit number, and the
    // conversion must refuse it.
    ft = FromTicks(0x8000000000000000ULL);
    EXPECT_FALSE(FileTimeToSystemTime(&ft, &st));
}

TEST(Time, LocalTimeFollowsTheMachinesZone)
{
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string restore = saved ? saved : "";
    setenv("TZ", "UTC-2", 1); // two hours east, no daylight saving
    tzset();
    FILETIME utc = FromTicks(116444736000000000ULL), local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    // The high half is widened first, since shifting a 32-bit value by 32 is undefined.
    std::uint64_t shifted = (static_cast<std::uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    EXPECT_EQ(shifted - 116444736000000000ULL, 2ULL * 3600 * 10'000'000);
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library must reread TZ, or later tests would keep the two-hour shift.
    tzset();
}

} // namespace
