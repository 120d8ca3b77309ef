// Another thread's send to a control that runs some messages on the
// sender: it does so only while the control's thread waits for messages,
// where it would have served the send itself; the rest goes to that thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/GatedPingControl.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/MessagePump.h"

namespace {

using zx::test::GatedPing;

class SenderRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        GatedPing::Register();
        m_window =
            CreateWindowExA(0, zx::test::kGatedPingClass, "", 0, 0, 0, 8, 16, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override { DestroyWindow(m_window); }

    HWND m_window = nullptr;
};

TEST_F(SenderRun, APingRunsOnTheSenderWhileTheOwnerWaitsAndTheRestOnTheOwner)
{
    const DWORD owner = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::atomic<bool> ranOnSender{false};
    std::atomic<DWORD> otherRanBy{0};
    std::thread worker([&] {
        // The owner may be between two waits now and then: then the ping
        // is queued and it answers.
        for (int i = 0; i < 1000000 && !ranOnSender; ++i) {
            if (SendMessageA(m_window, zx::test::kPing, 41, 0) != 42)
                break;
            ranOnSender = GatedPing::Get().lastRunBy == GetCurrentThreadId();
        }
        SendMessageA(m_window, zx::test::kOther, 0, 0);
        otherRanBy = GatedPing::Get().lastRunBy.load();
        done = true;
    });
    EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
    worker.join();
    EXPECT_TRUE(ranOnSender);
    EXPECT_EQ(otherRanBy, owner);
}

TEST_F(SenderRun, NothingRunsOnTheSenderWhileTheOwnerDoesSomethingElse)
{
    std::atomic<bool> sending{false};
    std::atomic<bool> done{false};
    std::atomic<DWORD> pingRanBy{0};
    std::thread worker([&] {
        sending = true;
        SendMessageA(m_window, zx::test::kPing, 1, 0);
        pingRanBy = GatedPing::Get().lastRunBy.load();
        done = true;
    });
    while (!sending)
        std::this_thread::yield();
    // Busy, not waiting for messages: the ping waits for this thread.
    for (int i = 0; i < 50 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done);
    EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
    worker.join();
    EXPECT_EQ(pingRanBy, GetCurrentThreadId());
}

} // namespace
