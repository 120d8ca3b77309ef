// The send path between threads: a worker's SendMessage is served by the
// owner thread inside its message retrieval, and is released with 0 when
// the window or its thread goes away.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>

#include "platform/user32/extensions.h"
#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

constexpr UINT kAsk = WM_USER + 1;

class SendMessageTest : public ::testing::Test {
protected:
    void SetUp() override { RecordingClass::Get().Reset(); }
    void TearDown() override
    {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        RecordingClass::Get().Reset();
    }
    // Waits, without serving anything, until a send is queued for this thread.
    static void WaitUntilSendQueued()
    {
        while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE))
            std::this_thread::yield();
    }
    HWND m_window = nullptr;
};

TEST_F(SendMessageTest, SendFromAnotherThreadIsServedInsidePeekMessageOnTheOwnerThread)
{
    m_window = RecordingClass::Get().Create();
    RecordingClass::Get().OnMessage(kAsk, [](HWND, WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); });
    RecordingClass::Get().Take();

    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = SendMessageA(m_window, kAsk, 40, 2); });
    WaitUntilSendQueued();
    EXPECT_EQ(result.load(), -1) << "the sender must wait until the owner serves it";
    MSG msg;
    // Only sent messages are waiting: PeekMessage serves them and finds nothing to return.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, kAsk, kAsk, PM_NOREMOVE));
    worker.join();
    EXPECT_EQ(result.load(), 42);

    auto log = RecordingClass::Get().Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, kAsk);
    EXPECT_EQ(log[0].threadId, GetCurrentThreadId());
}

TEST_F(SendMessageTest, StreamOfSendsIsServedInOrderByGetMessage)
{
    m_window = RecordingClass::Get().Create();
    std::vector<WPARAM> seen;
    RecordingClass::Get().OnMessage(kAsk, [&](HWND, WPARAM wp, LPARAM) {
        seen.push_back(wp);
        return static_cast<LRESULT>(wp * 2);
    });
    constexpr int kCount = 2000;
    std::atomic<bool> allRight{true};
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
            if (SendMessageA(m_window, kAsk, static_cast<WPARAM>(i), 0) != 2 * i)
                allRight = false;
        PostMessageA(m_window, WM_USER + 2, 0, 0);
    });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_USER + 2)
        DispatchMessageA(&msg);
    worker.join();
    EXPECT_TRUE(allRight.load());
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(seen[static_cast<std::size_t>(i)], static_cast<WPARAM>(i));
}

TEST_F(SendMessageTest, SenderThatNeverPausesLeavesTheOwnerItsPostedMessagesAndPaint)
{
    // The owner keeps serving a stream of sends in place; a sender that
    // sends again the moment it has its reply must still not hold it there.
    m_window = RecordingClass::Get().Create();
    RecordingClass::Get().OnMessage(kAsk, [](HWND, WPARAM, LPARAM) { return LRESULT{1}; });
    std::atomic<bool> stop{false};
    std::atomic<int> replies{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        while (!stop)
            replies += static_cast<int>(SendMessageA(m_window, kAsk, 0, 0));
        finished = true;
    });
    while (replies == 0)
        WaitMessage();
    constexpr UINT kPosted = WM_USER + 3;
    PostMessageA(m_window, kPosted, 0, 0);
    InvalidateRect(m_window, nullptr, TRUE);
    bool posted = false, painted = false;
    MSG msg;
    while (!(posted && painted) && GetMessageA(&msg, nullptr, 0, 0)) {
        posted = posted || msg.message == kPosted;
        painted = painted || msg.message == WM_PAINT;
        DispatchMessageA(&msg);
    }
    stop = true;
    while (!finished) // its last send waits for this thread
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(painted);
}

TEST_F(SendMessageTest, SenderThatMovesOffItsOwnersProcessorKeepsItsAffinity)
{
    // Both threads start on one processor: the sender, spinning for a reply
    // that cannot come while it runs there, moves to the other processor
    // it may use. What it may run on must stay as it was.
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> usable;
    for (int cpu = 0; cpu < CPU_SETSIZE && usable.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &original))
            usable.push_back(cpu);
    if (usable.size() < 2)
        GTEST_SKIP() << "needs two processors";
    cpu_set_t first, both;
    CPU_ZERO(&first);
    CPU_SET(usable[0], &first);
    both = first;
    CPU_SET(usable[1], &both);
    ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);

    m_window = RecordingClass::Get().Create();
    RecordingClass::Get().OnMessage(kAsk, [](HWND, WPARAM, LPARAM) { return LRESULT{1}; });
    constexpr int kSends = 200;
    std::atomic<int> kept{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        sched_setaffinity(0, sizeof first, &first); // starts where the owner runs
        sched_setaffinity(0, sizeof both, &both);
        for (int i = 0; i < kSends; ++i) {
            SendMessageA(m_window, kAsk, 0, 0);
            cpu_set_t now;
            if (sched_getaffinity(0, sizeof now, &now) == 0 && CPU_EQUAL(&now, &both))
                ++kept;
        }
        finished = true;
    });
    while (!finished)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    worker.join();
    sched_setaffinity(0, sizeof original, &original);
    EXPECT_EQ(kept.load(), kSends);
}

TEST_F(SendMessageTest, BlockedSenderIsReleasedWithZeroWhenTheWindowIsDestroyed)
{
    m_window = RecordingClass::Get().Create();
    RecordingClass::Get().OnMessage(kAsk, [](HWND, WPARAM, LPARAM) { return LRESULT{7}; });
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = SendMessageA(m_window, kAsk, 0, 0); });
    WaitUntilSendQueued();
    RecordingClass::Get().Take();
    ASSERT_TRUE(DestroyWindow(m_window));
    worker.join();
    EXPECT_EQ(result.load(), 0);
    auto messages = RecordingClass::Get().TakeMessages({kAsk});
    EXPECT_TRUE(messages.empty()) << "a destroyed window never serves what was waiting for it";
}

TEST_F(SendMessageTest, BlockedSenderIsReleasedWithZeroWhenTheOwnerThreadEnds)
{
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> senderWaiting{false};
    std::thread owner([&] {
        window = RecordingClass::Get().Create();
        window.notify_one();
        WaitUntilSendQueued();
        senderWaiting = true;
        // Ends without ever retrieving messages.
    });
    window.wait(nullptr);
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] { result = SendMessageA(window.load(), kAsk, 0, 0); });
    owner.join();
    sender.join();
    EXPECT_TRUE(senderWaiting.load());
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(IsWindow(window.load())) << "a thread's windows go with it";
}

TEST_F(SendMessageTest, SendToAWindowThatIsGoneReturnsZeroAtOnce)
{
    m_window = RecordingClass::Get().Create();
    DestroyWindow(m_window);
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = SendMessageA(m_window, kAsk, 1, 1); });
    worker.join();
    EXPECT_EQ(result.load(), 0);
    SetLastError(0);
    EXPECT_EQ(SendMessageA(m_window, kAsk, 1, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageA(m_window, kAsk, 0, 0));
}

// A sender remembers where its last send went; a new procedure, and a
// window that is gone, must still be seen by its next send.
TEST_F(SendMessageTest, RepeatedSendsFollowANewProcedureAndAWindowThatIsGone)
{
    m_window = RecordingClass::Get().Create();
    RecordingClass::Get().OnMessage(kAsk, [](HWND, WPARAM, LPARAM) { return LRESULT{7}; });
    std::atomic<int> step{0};
    std::atomic<LRESULT> results[3] = {-1, -1, -1};
    std::atomic<DWORD> lastError{0};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            for (int now; (now = step.load()) != 2 * i;)
                step.wait(now);
            SetLastError(0);
            results[i] = SendMessageA(m_window, kAsk, 0, 0);
            lastError = GetLastError();
            step = 2 * i + 1;
            step.notify_all();
        }
    });
    auto serveUntil = [&](int reached) {
        MSG msg;
        while (step.load() < reached)
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
    };
    serveUntil(1);
    static WNDPROC replaced = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message == kAsk ? 9 : 0; };
    SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replaced));
    step = 2;
    step.notify_all();
    serveUntil(3);
    ASSERT_TRUE(DestroyWindow(m_window));
    step = 4;
    step.notify_all();
    worker.join(); // nothing serves now: a send queued for the gone window would never return
    EXPECT_EQ(results[0].load(), 7);
    EXPECT_EQ(results[1].load(), 9) << "the new procedure serves the next send";
    EXPECT_EQ(results[2].load(), 0);
    EXPECT_EQ(lastError.load(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(SendMessageTest, SenderServesSendsToItsOwnWindowsWhileWaiting)
{
    // Two threads sending to each other: each serves the other's message
    // while it waits for its own reply.
    m_window = RecordingClass::Get().Create();
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        workerWindow = RecordingClass::Get().Create();
        workerWindow.notify_one();
        while (!done)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
        DestroyWindow(workerWindow);
    });
    workerWindow.wait(nullptr);
    // The worker's window answers by sending back to the main window.
    RecordingClass::Get().OnMessage(kAsk, [&](HWND w, WPARAM wp, LPARAM) -> LRESULT {
        if (w == workerWindow.load())
            return SendMessageA(m_window, kAsk, wp + 1, 0) + 100;
        return static_cast<LRESULT>(wp);
    });
    EXPECT_EQ(SendMessageA(workerWindow, kAsk, 1, 0), 102);
    done = true;
    worker.join();
}

TEST_F(SendMessageTest, MessageAwareWaitServesSendsUntilItsObjectIsSignalled)
{
    m_window = RecordingClass::Get().Create();
    RecordingClass::Get().OnMessage(kAsk, [](HWND, WPARAM, LPARAM) { return LRESULT{5}; });
    HANDLE finished = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] {
        result = SendMessageA(m_window, kAsk, 0, 0);
        SetEvent(finished);
    });
    // Posted messages only wake it; the send is served inside all the same.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_POSTMESSAGE), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(result.load(), 5);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &finished, FALSE, 0, QS_POSTMESSAGE), WAIT_TIMEOUT);
    PostMessageA(m_window, WM_USER + 3, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &finished, FALSE, 0, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    CloseHandle(finished);
}

TEST_F(SendMessageTest, ModalLoopKeepsServingSendsAndDisablesItsOwner)
{
    m_window = RecordingClass::Get().Create();
    HWND box = RecordingClass::Get().Create(nullptr, WS_VISIBLE | WS_POPUP);
    bool ended = false;
    bool ownerEnabledInside = true;
    RecordingClass::Get().OnMessage(kAsk, [&](HWND, WPARAM, LPARAM) {
        ownerEnabledInside = IsWindowEnabled(m_window);
        ended = true;
        return LRESULT{9};
    });
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = SendMessageA(box, kAsk, 0, 0); });
    EXPECT_TRUE(zx::user32::RunModalLoop(m_window, [&] { return ended; }));
    worker.join();
    EXPECT_EQ(result.load(), 9);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(m_window));
    DestroyWindow(box);
}

TEST_F(SendMessageTest, QuitEndsAModalLoopAndReachesTheOuterLoop)
{
    m_window = RecordingClass::Get().Create();
    PostQuitMessage(3);
    EXPECT_FALSE(zx::user32::RunModalLoop(m_window, [] { return false; }));
    EXPECT_TRUE(IsWindowEnabled(m_window));
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace

namespace {

TEST(SendMessageSleepTest, NestedSendsWhileTheSenderSleepsAreStillServed)
{
    // The main thread waits for a reply long enough to go to sleep; while
    // it waits it serves a send from the worker, whose own handling sends
    // back again. Every wait in that chain must still be woken.
    RecordingClass::Get().Reset();
    HWND mainWindow = RecordingClass::Get().Create();
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        workerWindow = RecordingClass::Get().Create();
        workerWindow.notify_one();
        while (!done)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
        DestroyWindow(workerWindow);
    });
    workerWindow.wait(nullptr);
    RecordingClass::Get().OnMessage(kAsk, [&](HWND w, WPARAM depth, LPARAM) -> LRESULT {
        if (depth == 0)
            return 1;
        // Slow enough that the waiting side stops spinning and sleeps.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        HWND other = w == mainWindow ? workerWindow.load() : mainWindow;
        return SendMessageA(other, kAsk, depth - 1, 0) + 1;
    });
    EXPECT_EQ(SendMessageA(workerWindow, kAsk, 6, 0), 7);
    done = true;
    worker.join();
    DestroyWindow(mainWindow);
    RecordingClass::Get().Reset();
}

} // namespace
