#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel32/kernel32.h"

namespace {

TEST(Event, AutoResetReleasesOneWaitThenResets)
{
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
    auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitThenReturn, &handoff, 0, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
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
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    for (HANDLE event : events)
        CloseHandle(event);
}

TEST(Wait, AWokenThreadKeepsItsProcessorAffinity)
{
    // A thread woken on its waker's processor moves away from it; what it
    // may run on must stay as it was. The waker is held to one of the two
    // processors the waiting thread may use, where wakes tend to land.
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> usable;
    for (int cpu = 0; cpu < CPU_SETSIZE && usable.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &original))
            usable.push_back(cpu);
    if (usable.size() < 2)
        GTEST_SKIP() << "needs two processors";
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(usable[0], &two);
    CPU_SET(usable[1], &two);
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);

    constexpr int kWakes = 20;
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> waits{0};
    std::thread waker([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(usable[0], &one);
        sched_setaffinity(0, sizeof one, &one);
        for (int i = 1; i <= kWakes; ++i) {
            while (waits < i) // one set per wait: an auto-reset event keeps only one
                std::this_thread::yield();
            // Long enough that the waiting side has stopped spinning and sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            SetEvent(event);
        }
    });
    for (int i = 0; i < kWakes; ++i) {
        ++waits;
        EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
        cpu_set_t now;
        EXPECT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
        EXPECT_TRUE(CPU_EQUAL(&now, &two)) << "after wake " << i;
    }
    waker.join();
    CloseHandle(event);
    sched_setaffinity(0, sizeof original, &original);
}

} // namespace
