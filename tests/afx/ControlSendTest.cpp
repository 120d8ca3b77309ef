// Sends from a framework object to its own control on the same thread. A
// message that nothing in the object's class would act on goes straight to
// the control; everything that could act must still see it, whatever other
// classes sent the same message before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

std::vector<std::string> g_seen;

// Overrides the routing but declares no runtime class: it reports
// CListCtrl's, so only its real type tells it apart.
class CWindowProcSpy : public CListCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == LVM_GETITEMCOUNT)
            g_seen.push_back("WindowProc");
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
};

class COnWndMsgSpy : public CListCtrl {
    DECLARE_DYNAMIC(COnWndMsgSpy)
private: // an override the outside can't name still counts
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == LVM_GETITEMCOUNT)
            g_seen.push_back("OnWndMsg");
        return CListCtrl::OnWndMsg(message, wParam, lParam, pResult);
    }
};
IMPLEMENT_DYNAMIC(COnWndMsgSpy, CListCtrl)

class CDefWindowProcSpy : public CListCtrl {
    DECLARE_DYNAMIC(CDefWindowProcSpy)
public:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == LVM_GETITEMCOUNT)
            g_seen.push_back("DefWindowProc");
        return CListCtrl::DefWindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNAMIC(CDefWindowProcSpy, CListCtrl)

// Inherits an override from a class between it and CWnd.
class CInheritsSpy : public CDefWindowProcSpy {
    DECLARE_DYNAMIC(CInheritsSpy)
};
IMPLEMENT_DYNAMIC(CInheritsSpy, CDefWindowProcSpy)

class CMapped : public CListCtrl {
    DECLARE_DYNAMIC(CMapped)
public:
    afx_msg LRESULT OnGetItemCount(WPARAM, LPARAM)
    {
        g_seen.push_back("map");
        return 77;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CMapped, CListCtrl)
BEGIN_MESSAGE_MAP(CMapped, CListCtrl)
ON_MESSAGE(LVM_GETITEMCOUNT, OnGetItemCount)
END_MESSAGE_MAP()

static_assert(zx::afx::KeepsWindowRouting<CWnd>());
static_assert(zx::afx::KeepsWindowRouting<CListCtrl>());
static_assert(zx::afx::KeepsWindowRouting<CListView>());
static_assert(zx::afx::KeepsWindowRouting<CMapped>(), "a map entry is the map's to answer");
static_assert(!zx::afx::KeepsWindowRouting<CWindowProcSpy>());
static_assert(!zx::afx::KeepsWindowRouting<COnWndMsgSpy>());
static_assert(!zx::afx::KeepsWindowRouting<CDefWindowProcSpy>());
static_assert(!zx::afx::KeepsWindowRouting<CInheritsSpy>());
static_assert(!zx::afx::KeepsWindowRouting<CDocument>(), "not a window");

class ControlSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        g_seen.clear();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // A list of two rows for `list`, which is then asked its row count.
    LRESULT Count(CListCtrl& list)
    {
        EXPECT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 320, 200), &m_parent, 1));
        list.InsertColumn(0, "#");
        list.InsertItem(0, "a");
        list.InsertItem(1, "b");
        return list.SendMessage(LVM_GETITEMCOUNT);
    }

    CWnd m_parent;
};

TEST_F(ControlSendTest, EveryClassThatCouldActSeesTheSendAfterAPlainOne)
{
    struct Case {
        CListCtrl* list;
        LRESULT count;
        std::vector<std::string> seen;
    };
    CListCtrl plain;
    CWindowProcSpy windowProc;
    COnWndMsgSpy onWndMsg;
    CDefWindowProcSpy defWindowProc;
    CInheritsSpy inherits;
    CMapped mapped;
    const Case cases[] = {
        {&plain, 2, {}}, // the plain class first: its answer is remembered
        {&windowProc, 2, {"WindowProc"}},
        {&onWndMsg, 2, {"OnWndMsg"}},
        {&defWindowProc, 2, {"DefWindowProc"}},
        {&inherits, 2, {"DefWindowProc"}},
        {&mapped, 77, {"map"}},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) { // the second from what was remembered
            g_seen.clear();
            const LRESULT count = round == 0 ? Count(*c.list) : c.list->SendMessage(LVM_GETITEMCOUNT);
            EXPECT_EQ(count, c.count) << c.list->GetRuntimeClass()->m_lpszClassName << ", round " << round;
            EXPECT_EQ(g_seen, c.seen) << c.list->GetRuntimeClass()->m_lpszClassName << ", round " << round;
        }
        c.list->DestroyWindow();
    }
}

// A control class whose procedure reports the framework's current message.
LRESULT CALLBACK CurrentMessageProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 9)
        return static_cast<LRESULT>(AfxGetCurrentMessage()->message + AfxGetCurrentMessage()->wParam);
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST_F(ControlSendTest, TheControlRunsInsideTheFrameworksMessage)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = CurrentMessageProc;
    wc.lpszClassName = "ZxTestCurrentMessage";
    RegisterClassA(&wc);
    CWnd control;
    ASSERT_TRUE(control.Create("ZxTestCurrentMessage", "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_parent, 2));
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(control.SendMessage(WM_USER + 9, 3), WM_USER + 9 + 3) << "round " << round;
    EXPECT_EQ(AfxGetCurrentMessage()->hwnd, nullptr) << "and nothing after it";
}

// A procedure between a list and its control's own, noting the sends it
// sees and the framework's message around them.
WNDPROC g_listProc = nullptr;
std::vector<UINT> g_currentAtSpy;
LRESULT CALLBACK SpyOnList(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_GETITEMCOUNT || message == LVM_GETITEMTEXTA)
        g_currentAtSpy.push_back(AfxGetCurrentMessage()->message);
    return CallWindowProcA(g_listProc, hWnd, message, wParam, lParam);
}

// The list's count and its first cell's text, as a save asks them.
std::string CountAndText(CListCtrl& list)
{
    char text[16] = {};
    list.GetItemText(0, 0, text, sizeof text);
    return std::to_string(list.GetItemCount()) + text;
}

TEST_F(ControlSendTest, ProceduresAroundASelfAnsweringControlStillSeeItsQueries)
{
    CListCtrl plain;
    EXPECT_EQ(Count(plain), 2);
    EXPECT_EQ(CountAndText(plain), "2a") << "learned: the list's procedure answers these alone";

    // Below the framework: the window's own procedure was replaced before
    // the object took the window over.
    HWND raw = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 10, 10, m_parent.m_hWnd, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    g_listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(raw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyOnList)));
    CListCtrl below;
    ASSERT_TRUE(below.SubclassWindow(raw));
    below.InsertColumn(0, "#");
    below.InsertItem(0, "b");
    g_currentAtSpy.clear();
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(CountAndText(below), "1b") << "round " << round;
    EXPECT_EQ(g_currentAtSpy,
              (std::vector<UINT>{LVM_GETITEMTEXTA, LVM_GETITEMCOUNT, LVM_GETITEMTEXTA, LVM_GETITEMCOUNT}))
        << "each send seen, inside the framework's message";
    below.DestroyWindow();

    // In front of the framework: put there after the sends were learned.
    g_listProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(plain.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyOnList)));
    g_currentAtSpy.clear();
    EXPECT_EQ(CountAndText(plain), "2a");
    EXPECT_EQ(g_currentAtSpy.size(), 2u) << "both sends seen";
    SetWindowLongPtrA(plain.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
    EXPECT_EQ(CountAndText(plain), "2a");
    plain.DestroyWindow();
}

// Destroys the list from inside its own notification.
class CDestroyingParent : public CWnd {
public:
    CListCtrl* list = nullptr;
    afx_msg void OnDeleteItem(NMHDR*, LRESULT*) { list->DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDestroyingParent, CWnd)
ON_NOTIFY(LVN_DELETEITEM, 3, OnDeleteItem)
END_MESSAGE_MAP()

TEST_F(ControlSendTest, AControlDestroyedWhileItHandlesTheSendIsLeftAlone)
{
    CDestroyingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    CListCtrl list;
    parent.list = &list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 320, 200), &parent, 3));
    list.InsertColumn(0, "#");
    list.InsertItem(0, "a");
    EXPECT_EQ(list.GetItemCount(), 1) << "an earlier send, remembered";
    list.DeleteItem(0);
    EXPECT_EQ(list.m_hWnd, nullptr);
    EXPECT_EQ(list.SendMessage(LVM_GETITEMCOUNT), 0) << "no window, no answer";
    parent.DestroyWindow();
}

} // namespace
