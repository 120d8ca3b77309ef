// Another thread's sends to a list: appending rows and filling their cells
// runs on the sender under the list's lock while the list's thread waits
// for messages; everything else a list does for a send (notifying its
// parent, changing its frame, a procedure in front) still happens on the
// list's own thread, in the sender's order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/comctl32/ListViewWindow.h"
#include "tests/support/MessagePump.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 16 + 20 * 16; // header and 20 rows

// The sends of one trace row: insert at the end, five cells, the page.
int AppendTraceRow(HWND list, int index, const std::string& label)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<char*>(label.c_str());
    const int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int sub = 1; sub < 6; ++sub) {
        const std::string text = label + "." + std::to_string(sub);
        LVITEMA cell{};
        cell.mask = LVIF_TEXT;
        cell.iItem = at;
        cell.iSubItem = sub;
        cell.pszText = const_cast<char*>(text.c_str());
        SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&cell));
    }
    SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
    return at;
}

std::string TextOf(HWND list, int row, int sub)
{
    char buffer[64] = {};
    LVITEMA item{};
    item.iSubItem = sub;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void SetSelected(HWND list, int row)
{
    LVITEMA item{};
    item.mask = LVIF_STATE;
    item.iItem = row;
    item.state = LVIS_SELECTED;
    item.stateMask = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

class ListViewSenderRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = zx::test::CreateRecordingParent(kWidth, kHeight);
        m_list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, kWidth, kHeight,
                                 m_parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        ASSERT_NE(m_list, nullptr);
        zx::test::InsertTraceColumns(m_list);
    }
    void TearDown() override
    {
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }
    // Rows from a worker while this thread pumps, up to `rows`.
    void AppendFromWorkerWhilePumping(int from, int rows)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (int i = from; i < rows; ++i)
                AppendTraceRow(m_list, i, std::to_string(i));
            done = true;
        });
        EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
        worker.join();
    }

    HWND m_parent = nullptr;
    HWND m_list = nullptr;
};

TEST_F(ListViewSenderRun, RowsComeOnlyWhileTheListsThreadWaitsAndTheBarCameOnThatThread)
{
    AppendFromWorkerWhilePumping(0, 30); // the bar comes with row 21: its frame change is queued
    EXPECT_NE(GetWindowLongA(m_list, GWL_STYLE) & WS_VSCROLL, 0);
    RECT client{};
    GetClientRect(m_list, &client);
    EXPECT_LT(client.right, kWidth) << "the list was told its narrower client area";

    std::atomic<bool> sending{false};
    std::atomic<bool> done{false};
    std::vector<int> placed;
    std::thread worker([&] {
        sending = true;
        for (int i = 30; i < 300; ++i)
            placed.push_back(AppendTraceRow(m_list, i, std::to_string(i)));
        done = true;
    });
    while (!sending)
        std::this_thread::yield();
    // Busy with something else, as a save is: the list stays as it was.
    bool unchanged = true;
    for (int i = 0; i < 50 && unchanged; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        unchanged = SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0) == 30;
    }
    EXPECT_TRUE(unchanged) << "a row came while the list's thread was busy";
    EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
    worker.join();
    ASSERT_EQ(placed.size(), 270u);
    for (int i = 0; i < 270; ++i)
        ASSERT_EQ(placed[i], 30 + i);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0), 300);
    EXPECT_EQ(TextOf(m_list, 299, 0), "299");
    EXPECT_EQ(TextOf(m_list, 299, 5), "299.5");
    SCROLLINFO bar{sizeof bar, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(m_list, SB_VERT, &bar);
    EXPECT_EQ(bar.nMax, 299);
}

// Row 0's second cell as the parent saw it with each notification, and
// the thread it saw it on.
struct Seen {
    std::string cell;
    DWORD thread;
};
std::vector<Seen> g_seen;
HWND g_list = nullptr;
WNDPROC g_parentProc = nullptr;

LRESULT CALLBACK WatchingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED)
        g_seen.push_back({TextOf(g_list, 0, 1), GetCurrentThreadId()});
    return CallWindowProcA(g_parentProc, hwnd, message, wParam, lParam);
}

TEST_F(ListViewSenderRun, AStateChangeFromAnotherThreadNotifiesTheParentOnItsThreadInTheSendersOrder)
{
    AppendFromWorkerWhilePumping(0, 30);
    g_seen.clear();
    g_list = m_list;
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchingParentProc)));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (const char* text : {"first", "second"}) {
            LVITEMA cell{};
            cell.mask = LVIF_TEXT;
            cell.iSubItem = 1;
            cell.pszText = const_cast<char*>(text);
            SendMessageA(m_list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&cell));
            SetSelected(m_list, text[0] == 'f' ? 0 : 1);
        }
        done = true;
    });
    EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
    worker.join();
    SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].cell, "first");
    EXPECT_EQ(g_seen[1].cell, "second");
    for (const Seen& seen : g_seen)
        EXPECT_EQ(seen.thread, GetCurrentThreadId());
}

std::atomic<int> g_inFront{0};
std::atomic<bool> g_inFrontOnAnotherThread{false};
WNDPROC g_listProc = nullptr;
DWORD g_listThread = 0;

LRESULT CALLBACK CountingFrontProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_INSERTITEMA || message == LVM_SETITEMA || message == LVM_GETCOUNTPERPAGE) {
        ++g_inFront;
        if (GetCurrentThreadId() != g_listThread)
            g_inFrontOnAnotherThread = true;
    }
    return CallWindowProcA(g_listProc, hwnd, message, wParam, lParam);
}

TEST_F(ListViewSenderRun, AProcedurePutInFrontSeesEverySendOnTheListsThread)
{
    AppendFromWorkerWhilePumping(0, 30);
    g_inFront = 0;
    g_inFrontOnAnotherThread = false;
    g_listThread = GetCurrentThreadId();
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingFrontProc)));
    AppendFromWorkerWhilePumping(30, 40);
    EXPECT_EQ(g_inFront, 10 * 7);
    EXPECT_FALSE(g_inFrontOnAnotherThread);

    SetWindowLongPtrA(m_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
    AppendFromWorkerWhilePumping(40, 50);
    EXPECT_EQ(g_inFront, 10 * 7) << "taken away, it sees nothing more";
    EXPECT_EQ(TextOf(m_list, 49, 5), "49.5");
}

// Appends rows after the first `from` until a send finds the list gone.
void FillUntilGone(HWND list, int from, std::atomic<int>& rows)
{
    for (int i = from;; ++i) {
        if (AppendTraceRow(list, i, std::to_string(i)) != i)
            return;
        rows = i + 1;
    }
}

TEST_F(ListViewSenderRun, AListDestroyedWhileAnotherThreadFillsItAnswersItNoMore)
{
    AppendFromWorkerWhilePumping(0, 30);
    std::atomic<bool> done{false};
    std::atomic<int> rows{0};
    std::thread worker([&] {
        FillUntilGone(m_list, 30, rows);
        done = true;
    });
    ASSERT_TRUE(zavex_test::PumpUntil([&] { return rows >= 500; }, 60000));
    DestroyWindow(m_list);
    EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
    worker.join();
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("late");
    EXPECT_EQ(SendMessageA(m_list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(ListViewSenderRunThreads, AListWhoseThreadEndsWhileAnotherFillsItAnswersItNoMore)
{
    std::atomic<HWND> list{nullptr};
    std::atomic<bool> ending{false};
    std::thread owner([&] {
        HWND parent = zx::test::CreateRecordingParent(kWidth, kHeight);
        HWND made = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, kWidth, kHeight,
                                    parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        zx::test::InsertTraceColumns(made);
        for (int i = 0; i < 30; ++i)
            AppendTraceRow(made, i, std::to_string(i)); // the bar is there before anyone else sends
        list = made;
        zavex_test::PumpUntil([&] { return ending.load(); }, 60000);
    }); // ends with its windows still there
    while (list == nullptr)
        std::this_thread::yield();
    std::atomic<int> rows{0};
    std::thread worker([&] { FillUntilGone(list, 30, rows); });
    while (rows < 500)
        std::this_thread::yield();
    ending = true;
    owner.join();
    worker.join();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0), 0);
}

} // namespace
