/*
 * Compares the health text, as exact strings, with statistics of running and stopped captures,
 * then tests the digit grouping on its own.
 */
#include <gtest/gtest.h>

#include "trace/CaptureHealth.h"

namespace {

// Keeps the counters consistent: lost, dropped, waiting and delivered add up to seen. With 7 lost,
// 1,000,000 dropped and 100 waiting, 3,999,893 are delivered. Losses and waiting together must
// stay within the 5,000,000 seen.
CaptureStatistics Running(ULONGLONG lostInKernel, ULONGLONG dropped, DWORD oldestWaitingMs)
{
    CaptureStatistics s;
    s.capturing = true;
    s.lostInKernel = lostInKernel;
    s.droppedFromQueue = dropped;
    s.oldestWaitingMs = oldestWaitingMs;
    s.seen = 5'000'000;
    s.waiting = oldestWaitingMs == 0 ? 0 : 100;
    s.delivered = s.seen - lostInKernel - dropped - s.waiting;
    return s;
}

CaptureStatistics Stopped(CaptureStatistics s)
{
    s.capturing = false;
    return s;
}

TEST(CaptureHealth, TellsWhatWasLostAndHowFarBehind)
{
    struct Case {
        const char* what;
        CaptureStatistics statistics;
        const char* text;
    };
    // The delay shows only above 1000 ms: 1000 gives no text and 1001 gives "1.0 s behind". A
    // stopped capture reports its losses but no delay.
    const Case cases[] = {
        {"all well", Running(0, 0, 0), ""},
        {"waiting, but within a second", Running(0, 0, 1000), ""},
        {"lost in the kernel and dropped, added up", Running(12'000, 345, 0), "lost 12,345"},
        {"behind only", Running(0, 0, 2150), "2.1 s behind"},
        {"just over a second", Running(0, 0, 1001), "1.0 s behind"},
        {"both", Running(7, 1'000'000, 110'000), "lost 1,000,007; 110.0 s behind"},
        {"stopped with losses: said once more, no longer behind", Stopped(Running(0, 12'345, 3000)),
         "capture lost 12,345"},
        {"stopped with nothing lost", Stopped(Running(0, 0, 3000)), ""},
        {"nothing ever seen", CaptureStatistics{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureHealthText(c.statistics), c.text) << c.what;
}

TEST(CaptureHealth, GroupsThousands)
{
    // 999 and 1000 lie on either side of the first separator; the last value is the largest 64
    // bits can hold.
    const std::pair<ULONGLONG, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {18446744073709551615ULL, "18,446,744,073,709,551,615"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(WithThousandsSeparators(value), text) << value;
}

} // namespace
