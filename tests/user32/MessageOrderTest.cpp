// What GetMessage hands out first: sent, then posted, then input, then
// paint and timers, whatever order they arrived in.
#include <gtest/gtest.h>

#include <thread>

#include "platform/display/Display.h"
#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

constexpr UINT kSent = WM_USER + 10;
constexpr UINT kPosted = WM_USER + 11;

TEST(MessageOrderTest, SentBeforePostedBeforeInputBeforePaintBeforeTimer)
{
    RecordingClass::Get().Reset();
    HWND window = RecordingClass::Get().Create();
    // Key presses go to the focus window, so without this the WM_KEYDOWN would not reach the
    // recording window.
    SetFocus(window);
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();

    // Arrival order is the reverse of the order of retrieval.
    SetTimer(window, 1, 10, nullptr);
    // Three timer periods pass here, so the timer is already due before anything else arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InvalidateRect(window, nullptr, FALSE);
    zx::display::CurrentDisplay().deliverKeyPress({'A', 'a'});
    PostMessageA(window, kPosted, 0, 0);
    // The send has to come from another thread: a send to a window of the calling thread runs its
    // procedure directly and never waits in the queue.
    std::thread worker([&] { SendMessageA(window, kSent, 0, 0); });
    // Waits until the send is really queued, without retrieving anything, so that all five kinds
    // are pending when the loop starts.
    while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE))
        std::this_thread::yield();

    std::vector<UINT> order;
    MSG msg;
    while (order.size() < 5 && GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER)
            KillTimer(window, 1);
        DispatchMessageA(&msg);
        // The order is read from the window's log and not from msg, because a sent message is
        // served inside GetMessage and is never returned by it.
        for (UINT m : RecordingClass::Get().TakeMessages({kSent, kPosted, WM_KEYDOWN, WM_PAINT, WM_TIMER}))
            order.push_back(m);
    }
    // The worker is blocked until its send is answered, so joining it before the loop would hang.
    worker.join();
    EXPECT_EQ(order, (std::vector<UINT>{kSent, kPosted, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    DestroyWindow(window);
}

TEST(MessageOrderTest, PeekMessageFiltersByWindowAndRangeAndCanLeaveTheMessage)
{
    RecordingClass::Get().Reset();
    HWND a = RecordingClass::Get().Create();
    HWND b = RecordingClass::Get().Create();
    HWND child = RecordingClass::Get().Create(a);
    zx::test::PumpUntilQuiet();
    PostMessageA(b, WM_USER + 1, 0, 0);
    PostMessageA(child, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_USER + 3, 0, 0);

    MSG msg;
    // The message for b is older but fails the window filter. The child's comes next in the queue,
    // ahead of the one posted to a itself.
    ASSERT_TRUE(PeekMessageA(&msg, a, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u) << "a window filter admits the window's children";
    // The range filter reaches past the two older messages, which keep their places in the queue.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u) << "what was only peeked at is still first";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));

    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 4, 0, 0);
    // A window handle of -1 admits only messages posted to the thread, which carry a null window.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, WM_USER + 4u);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(MessageOrderTest, TimerFiresRepeatedlyWithoutPilingUpAndStopsWhenKilled)
{
    RecordingClass::Get().Reset();
    HWND window = RecordingClass::Get().Create(nullptr, 0);
    ASSERT_EQ(SetTimer(window, 7, 10, nullptr), 7u);
    // About six periods of 10 ms go by without a retrieval.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "missed periods come once";
    // The timer is still running after the merged tick, so this blocks until the next period ends.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_TRUE(KillTimer(window, 7));
    // Long enough for three more ticks, had the timer survived.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(KillTimer(window, 7));
    DestroyWindow(window);
}

} // namespace
