/*
 * Checks events, handles, threads and waits of the kernel32 layer, mostly with zero timeouts so
 * that a wait reports the current state without blocking. Auto-reset and manual-reset events are
 * told apart by what a second wait returns. The thread test holds its worker on an event, so that
 * the running and the finished state are each observed at a known point.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel32/kernel32.h"

namespace {

TEST(Event, AutoResetReleasesOneWaitThenResets)
{
    // The two FALSE arguments choose auto-reset and an unsignalled start, so the first wait must
    // time out.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Handles, ClosedOrUnknownHandleFails)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    // No handle is created between the two closes, so the old value can't have been reused for a
    // live object.
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(nullptr));
}

struct Handoff {
    HANDLE go;
    std::atomic<int> stage{0};
};

unsigned WaitThenReturn(void* argument)
{
    auto* handoff = static_cast<Handoff*>(argument);
    handoff->stage = 1;
    WaitForSingleObject(handoff->go, INFINITE);
    return 42;
}

TEST(Thread, ExitCodeIsStillActiveWhileRunningThenItsResult)
{
    Handoff handoff;
    handoff.go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    unsigned id = 0;
    // The worker gets a pointer to a local, so this test must not return before the thread has
    // ended.
    auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitThenReturn, &handoff, 0, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    // The worker can't return before go is set, and its result 42 differs from STILL_ACTIVE (259).
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    SetEvent(handoff.go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
    CloseHandle(handoff.go);
}

TEST(Wait, AnyOfSeveralReportsItsIndex)
{
    HANDLE events[3] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr),
                        CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    SetEvent(events[2]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 100), WAIT_OBJECT_0 + 2);
    // The successful wait consumed the signal of events[2], so nothing is left to report.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    for (HANDLE event : events)
        CloseHandle(event);
}

} // namespace
