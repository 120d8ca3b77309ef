// Another thread's sends to a framework object's control: a message nothing
// in the object's class acts on may go to the control on the sender; one
// the class maps or routes itself reaches the object, on the control's
// thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/afx.h"
#include "tests/support/GatedPingControl.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/MessagePump.h"

namespace {

std::atomic<int> g_seenByObject{0};
std::atomic<bool> g_seenOnAnotherThread{false};
DWORD g_listThread = 0;

void NoteSeen()
{
    ++g_seenByObject;
    if (GetCurrentThreadId() != g_listThread)
        g_seenOnAnotherThread = true;
}

class CMapsSetItem : public CListCtrl {
    DECLARE_DYNAMIC(CMapsSetItem)
public:
    afx_msg LRESULT OnSetItem(WPARAM, LPARAM)
    {
        NoteSeen();
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CMapsSetItem, CListCtrl)
BEGIN_MESSAGE_MAP(CMapsSetItem, CListCtrl)
ON_MESSAGE(LVM_SETITEMA, OnSetItem)
END_MESSAGE_MAP()

// Overrides the routing without a runtime class of its own.
class CRoutesItself : public CListCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == LVM_SETITEMA)
            NoteSeen();
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
};

// A page and more of rows, so the list's scroll bar is there.
constexpr int kFirstRows = 40;

void FillFromWorker(CListCtrl& list, int from, int to, std::atomic<bool>& done)
{
    for (int i = from; i < to; ++i) {
        const std::string label = std::to_string(i);
        list.InsertItem(i, label.c_str());
        list.SetItemText(i, 1, (label + ".1").c_str());
    }
    done = true;
}

class ControlSendFromAnotherThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        g_seenByObject = 0;
        g_seenOnAnotherThread = false;
        g_listThread = GetCurrentThreadId();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 16 + 10 * 16, nullptr, nullptr));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    void Create(CListCtrl& list)
    {
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 320, 16 + 10 * 16), &m_parent, 1));
        list.InsertColumn(0, "#");
        list.InsertColumn(1, "text");
        std::atomic<bool> done{false};
        std::thread worker([&] { FillFromWorker(list, 0, kFirstRows, done); });
        EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
        worker.join();
    }

    CWnd m_parent;
};

// SetItemText is LVM_SETITEMTEXTA, which the list runs on its own thread:
// the rows' second cells go through LVM_SETITEMA here.
void SetCell(CListCtrl& list, int row, const char* text) { list.SetItem(row, 1, LVIF_TEXT, text, 0, 0, 0, 0); }

// The framework's object in front of a control that runs pings on the
// sender: a plain one lets them through, one that maps them does not.
class CMapsPing : public CWnd {
    DECLARE_DYNAMIC(CMapsPing)
public:
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        NoteSeen();
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CMapsPing, CWnd)
BEGIN_MESSAGE_MAP(CMapsPing, CWnd)
ON_MESSAGE(zx::test::kPing, OnPing)
END_MESSAGE_MAP()

TEST_F(ControlSendFromAnotherThread, APlainObjectLetsTheControlRunThePingOnTheSender)
{
    zx::test::GatedPing::Register();
    CWnd plain;
    CMapsPing mapped;
    for (CWnd* object : {static_cast<CWnd*>(&plain), static_cast<CWnd*>(&mapped)}) {
        ASSERT_TRUE(object->Create(zx::test::kGatedPingClass, "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_parent, 2));
        g_seenByObject = 0;
        std::atomic<bool> done{false};
        std::atomic<bool> ranOnSender{false};
        std::thread worker([&] {
            // Queued and answered by the window's thread when it is between two waits.
            for (int i = 0; i < 20000 && !ranOnSender; ++i) {
                object->SendMessage(zx::test::kPing, 1, 0);
                ranOnSender = zx::test::GatedPing::Get().lastRunBy == GetCurrentThreadId();
            }
            done = true;
        });
        EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
        worker.join();
        EXPECT_EQ(ranOnSender, object == &plain);
        EXPECT_EQ(g_seenByObject == 0, object == &plain);
        EXPECT_FALSE(g_seenOnAnotherThread);
        object->DestroyWindow();
    }
}

TEST_F(ControlSendFromAnotherThread, AClassThatCouldActSeesEverySendOnTheListsThread)
{
    CMapsSetItem mapped;
    CRoutesItself routing;
    for (CListCtrl* list : std::vector<CListCtrl*>{&mapped, &routing}) {
        Create(*list);
        g_seenByObject = 0;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (int i = 0; i < 50; ++i)
                SetCell(*list, i % kFirstRows, "again");
            done = true;
        });
        EXPECT_TRUE(zavex_test::PumpUntil([&] { return done.load(); }, 60000));
        worker.join();
        EXPECT_EQ(g_seenByObject, 50) << (list == &mapped ? "mapped" : "routing");
        EXPECT_FALSE(g_seenOnAnotherThread);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(list->GetItemText(3, 1))), "again");
        list->DestroyWindow();
    }
}

} // namespace
