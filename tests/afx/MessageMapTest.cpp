// Message maps on real windows (headless display): dispatch through the
// map chain, the base's handlers reached from a derived class, commands,
// update handlers, notifications reflected to the control's object, and
// owner-draw requests reflected to a list view's DrawItem.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

// The base class has a command handler for all three ids. The derived class adds its own command
// handler for the first and update handlers for the first two, which leaves the third with a
// command handler only.
constexpr UINT ID_TEST_GO = 32771;
constexpr UINT ID_TEST_OTHER = 32772;
constexpr UINT ID_TEST_PLAIN = 32773;
constexpr UINT WM_TEST_ASK = WM_USER + 5;

// The handlers append to this log in the order they run. Tests clear it again after creating
// windows, since creation already sends messages that are logged.
std::vector<std::string> g_calls;

// Supplies the handlers that must still be found when a message arrives at an object of the
// derived class.
class CBaseWnd : public CWnd {
public:
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        g_calls.push_back("base size " + std::to_string(cx) + "x" + std::to_string(cy));
        CWnd::OnSize(0, cx, cy);
    }
    afx_msg void OnTestGo() { g_calls.push_back("base go"); }
    DECLARE_MESSAGE_MAP()
};

// Three ids lead to one method, so "base go" in the log shows that the base map answered,
// whichever id was sent.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_SIZE()
ON_COMMAND(ID_TEST_GO, OnTestGo)
ON_COMMAND(ID_TEST_OTHER, OnTestGo)
ON_COMMAND(ID_TEST_PLAIN, OnTestGo)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    // This hides the base's method and does not override it, as neither is virtual. The derived
    // map entry is what makes ID_TEST_GO arrive here.
    afx_msg void OnTestGo() { g_calls.push_back("derived go"); }
    afx_msg void OnUpdateTestGo(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
    }
    // Sets the check and never calls Enable, so the enabled state after DoUpdate is DoUpdate's own
    // decision.
    afx_msg void OnUpdateTestOther(CCmdUI* pCmdUI) { pCmdUI->SetCheck(2); }
    // Weighing the parameters differently shows an exchange: 4 and 2 give 42, but swapped they
    // would give 24.
    afx_msg LRESULT OnTestAsk(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam * 10 + lParam); }
    afx_msg void OnDestroy()
    {
        g_calls.push_back("destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        g_calls.push_back("press " + std::to_string(point.x) + "," + std::to_string(point.y) +
                          ((nFlags & MK_SHIFT) ? " shift" : ""));
    }
    DECLARE_MESSAGE_MAP()
};

// Naming CBaseWnd as the base links the two maps: what has no entry here, such as WM_SIZE or
// ID_TEST_OTHER, is looked up there next.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_COMMAND(ID_TEST_GO, OnTestGo)
ON_UPDATE_COMMAND_UI(ID_TEST_GO, OnUpdateTestGo)
ON_UPDATE_COMMAND_UI(ID_TEST_OTHER, OnUpdateTestOther)
ON_MESSAGE(WM_TEST_ASK, OnTestAsk)
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(MessageMapTest, DispatchFollowsTheMapChainFromTheMostDerivedClass)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "test", WS_VISIBLE, 0, 0, 320, 160, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls[0], "base size 320x160") << "the first WM_SIZE, sent during creation, reaches the object";

    g_calls.clear();
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_GO, 0), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_OTHER, 0), 0);
    // -3 as a WORD is 65533, so the handler sees -3 only if the packed coordinate is sign-extended
    // when it is unpacked.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(static_cast<WORD>(-3), 7));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived go", "base go", "press -3,7 shift"}));
    EXPECT_EQ(wnd.SendMessage(WM_TEST_ASK, 4, 2), 42);

    CCmdUI update;
    update.m_nID = ID_TEST_GO;
    // The result tells whether an update handler ran, not whether the command is enabled: this one
    // returns TRUE and ends disabled, while ID_TEST_PLAIN below returns FALSE and ends enabled.
    EXPECT_TRUE(update.DoUpdate(&wnd, TRUE));
    EXPECT_FALSE(update.m_bEnabled);
    EXPECT_EQ(update.m_nCheck, 1);
    CCmdUI other;
    other.m_nID = ID_TEST_OTHER; // its update handler only checks: enabled, since a command handler exists
    // Starting from disabled proves that DoUpdate sets the flag; a value left untouched would fail
    // the check.
    other.m_bEnabled = FALSE;
    EXPECT_TRUE(other.DoUpdate(&wnd, TRUE));
    EXPECT_TRUE(other.m_bEnabled);
    EXPECT_EQ(other.m_nCheck, 2);
    CCmdUI plain;
    plain.m_nID = ID_TEST_PLAIN; // no update handler, a command handler in the base class
    plain.m_bEnabled = FALSE;
    EXPECT_FALSE(plain.DoUpdate(&wnd, TRUE));
    EXPECT_TRUE(plain.m_bEnabled);
    CCmdUI unknown;
    unknown.m_nID = 1;
    unknown.DoUpdate(&wnd, TRUE);
    EXPECT_FALSE(unknown.m_bEnabled) << "no handler at all: disabled";

    g_calls.clear();
    // The handle is kept because DestroyWindow clears m_hWnd, and the look-up below needs the old
    // value to show that the object is no longer registered.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// A procedure put in front of a framework window's own, which notes what
// passes on its way to the object.
WNDPROC g_frameworkProc = nullptr;
// Notes the one message the test asks about, so that others passing through do not fill the log,
// and hands everything on to the procedure it replaced.
LRESULT CALLBACK SpyInFront(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TEST_ASK)
        g_calls.push_back("spy");
    return CallWindowProcA(g_frameworkProc, hWnd, message, wParam, lParam);
}

TEST_F(MessageMapTest, AnObjectsSendReachesTheProcedureItsWindowHasNow)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "test", WS_VISIBLE, 0, 0, 320, 160, nullptr, nullptr));
    g_calls.clear();
    EXPECT_EQ(wnd.SendMessage(WM_TEST_ASK, 4, 2), 42) << "the framework's own procedure";
    // SetWindowLongPtrA returns the procedure it replaces. That has to be stored before the next
    // message reaches the window, since the spy forwards through g_frameworkProc.
    g_frameworkProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyInFront)));
    // The answer is still 42 because the spy passes the message on and returns what the
    // framework's procedure returned.
    EXPECT_EQ(wnd.SendMessage(WM_TEST_ASK, 4, 2), 42);
    EXPECT_EQ(g_calls, std::vector<std::string>{"spy"}) << "a procedure put in front sees the object's own sends";
    // With the original procedure back in place, the messages of destruction no longer go through
    // the spy.
    SetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameworkProc));
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.SendMessage(WM_TEST_ASK, 4, 2), 0) << "no window, no answer";
}

TEST_F(MessageMapTest, AWindowWithoutObjectGetsATemporaryOne)
{
    // The list view's window class has to be registered before a window can be created by that
    // name.
    InitCommonControls();
    HWND plain = CreateWindowExA(0, WC_LISTVIEWA, "", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, plain);
    // A second look-up gives the same temporary object, while the permanent look-up below does not
    // find it.
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    // This frees the object, so the pointer held in temporary must not be used from here on.
    AfxDeleteTempMaps();
    EXPECT_TRUE(IsWindow(plain)) << "freeing the temporary object leaves the window";
    DestroyWindow(plain);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

// A control object whose notifications come back to it from its parent.
class CReflectingList : public CListCtrl {
public:
    // A list view's click notification carries an NMLISTVIEW that begins with the NMHDR, which is
    // why the pointer can be cast to reach the row number.
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        g_calls.push_back("reflected click " + std::to_string(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem));
        *pResult = 5;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        g_calls.push_back("draw " + std::to_string(lpDrawItemStruct->itemID));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingList, CListCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    // Logs when a click gets as far as the parent. The test expects it never to appear, because
    // the list's reflected entry takes the click.
    afx_msg void OnParentClick(NMHDR*, LRESULT*) { g_calls.push_back("parent click"); }
    afx_msg void OnColumnClick(NMHDR*, LRESULT*) { g_calls.push_back("parent column click"); }
    DECLARE_MESSAGE_MAP()
};

// 9 is the control id given to the list in the test; the entries match notifications from that id
// only.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_NOTIFY(NM_CLICK, 9, OnParentClick)
ON_NOTIFY(LVN_COLUMNCLICK, 9, OnColumnClick)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ChildNotificationsAreReflectedToTheControlObjectFirst)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    CReflectingList list;
    // LVS_OWNERDRAWFIXED makes the list ask its parent to draw each row, and that request comes
    // back to the object as a call to DrawItem.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 320, 200), &parent, 9));
    list.InsertColumn(0, "#", LVCFMT_LEFT, 50, 0);
    EXPECT_EQ(list.InsertItem(0, "0"), 0);
    EXPECT_EQ(list.InsertItem(1, "1"), 1);
    EXPECT_EQ(list.GetDlgCtrlID(), 9);
    EXPECT_EQ(list.GetParent(), &parent);

    g_calls.clear();
    // The press is at y = 36. With 16 for the header and 16 for row 0, row 1 covers 32 to 47, so
    // the click reports item 1.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 16 + 16 + 4));
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 4)); // the header: a column click
    // The column click reaches the parent because the list has no reflected entry for it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"reflected click 1", "parent column click"}))
        << "the control's reflected handler takes NM_CLICK before the parent's map sees it";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    g_calls.clear();
    list.Invalidate(FALSE);
    // UpdateWindow paints at once without waiting for the message loop, so the draw calls are in
    // the log when it is checked.
    list.UpdateWindow();
    // An assertion and not an expectation, because the two lines below index the log.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "draw 0");
    EXPECT_EQ(g_calls[1], "draw 1");
    parent.DestroyWindow();
    EXPECT_EQ(list.m_hWnd, nullptr) << "destroying the parent detaches the child's object";
}

TEST_F(MessageMapTest, ListCtrlWrappersRoundTrip)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 320, 200), &parent, 3));
    EXPECT_EQ(list.InsertColumn(0, "Image Name", LVCFMT_LEFT, 120, 0), 0);
    EXPECT_EQ(list.InsertColumn(1, "PID", LVCFMT_RIGHT, 60, 1), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    EXPECT_TRUE(list.SetColumnWidth(1, 70));
    EXPECT_EQ(list.GetColumnWidth(1), 70);
    // The mask names the parts that count: text, state and the value 212. The image argument of 0
    // is not among them.
    int row = list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 0, "smss.exe", INDEXTOSTATEIMAGEMASK(1),
                              LVIS_STATEIMAGEMASK, 0, 212);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(list.SetItemText(0, 1, "212"));
    EXPECT_STREQ(list.GetItemText(0, 0), "smss.exe");
    char buffer[4];
    // A buffer of 4 holds three characters and the terminator, and the result counts only the
    // characters: "smss.exe" becomes "sms" and 3.
    EXPECT_EQ(list.GetItemText(0, 0, buffer, 4), 3);
    EXPECT_STREQ(buffer, "sms");
    EXPECT_EQ(list.GetItemData(0), 212u);
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    // Only LVIF_STATE is given, so the null text and the zero value are not applied to the row.
    EXPECT_TRUE(list.SetItem(0, 0, LVIF_STATE, nullptr, 0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK, 0));
    // The mask takes in the whole low word, so equality also shows that state image 1 was replaced
    // and not combined with 2.
    EXPECT_EQ(list.GetItemState(0, 0xFFFF), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_TRUE(list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    CRect r;
    EXPECT_TRUE(list.GetItemRect(0, &r, LVIR_LABEL));
    EXPECT_EQ(r.Width(), 120);
    UINT flags = 0;
    // x = 130 is past the first column, 120 wide, and inside the second, which ends at 190. A
    // point there is still expected to count as on row 0's label.
    EXPECT_EQ(list.HitTest(CPoint(130, 20), &flags), 0);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    EXPECT_TRUE(list.SetTextBkColor(RGB(1, 2, 3)));
    EXPECT_EQ(list.GetTextBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(list.GetImageList(LVSIL_STATE), nullptr);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR | ILC_MASK, 2, 1));
    EXPECT_EQ(list.SetImageList(&images, LVSIL_STATE), nullptr);
    // Handles are compared and not objects, so the test does not demand that the list give back
    // the very CImageList it was given.
    EXPECT_EQ(list.GetImageList(LVSIL_STATE)->GetSafeHandle(), images.GetSafeHandle());
    EXPECT_TRUE(list.ModifyStyle(0, LVS_OWNERDRAWFIXED));
    EXPECT_FALSE(list.ModifyStyle(0, LVS_OWNERDRAWFIXED)) << "no change: FALSE";
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDRAWFIXED);
    // The window goes while images still exists; at the end of the scope images would be destroyed
    // before list and parent.
    parent.DestroyWindow();
}

// A list view created by name, as a document template creates views.
class CRowView : public CListView {
    DECLARE_DYNCREATE(CRowView)
public:
    // Both counters are static so that they can still be read after the view has deleted itself.
    static int s_draws;
    static int s_alive;
    CRowView() { ++s_alive; }
    ~CRowView() override { --s_alive; }
    // The type bits are cleared before LVS_REPORT is set, so a type already in the style cannot
    // mix with it. The base runs last and sees the final style.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style = (cs.style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_OWNERDRAWFIXED;
        return CListView::PreCreateWindow(cs);
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++s_draws; }
};
int CRowView::s_draws = 0;
int CRowView::s_alive = 0;
IMPLEMENT_DYNCREATE(CRowView, CListView)

TEST_F(MessageMapTest, ViewMadeByNameDrawsItsRowsByReflectionAndDeletesItself)
{
    CParentWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    auto* view = static_cast<CRowView*>(CRuntimeClass::CreateObject("CRowView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CListView)));
    ASSERT_TRUE(view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 320, 200), &frame, 0xE900));
    // The view's border becomes a sunken client edge, as a desktop draws it.
    EXPECT_EQ(view->GetStyle() & (WS_CHILD | WS_VISIBLE | WS_BORDER), WS_CHILD | WS_VISIBLE);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);
    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(list.m_hWnd, view->m_hWnd);
    list.InsertColumn(0, "#", LVCFMT_LEFT, 50, 0);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, std::to_string(i).c_str());
    EXPECT_EQ(list.GetItemCount(), 3);
    CRowView::s_draws = 0;
    view->UpdateWindow();
    EXPECT_GE(CRowView::s_draws, 3);
    EXPECT_EQ(CRowView::s_alive, 1);
    frame.DestroyWindow();
    EXPECT_EQ(CRowView::s_alive, 0) << "a view deletes itself with its window";
}

// A view whose creation fails: in PreCreateWindow, or in WM_CREATE.
class CRefusingView : public CListView {
public:
    static int s_alive;
    static bool s_failInCreate;
    CRefusingView() { ++s_alive; }
    ~CRefusingView() override { --s_alive; }
    // With s_failInCreate false, returning FALSE stops creation before a window exists; with true,
    // creation goes on as far as OnCreate.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return s_failInCreate ? CListView::PreCreateWindow(cs) : FALSE; }
    // Answering WM_CREATE with -1 makes the system destroy the half-made window and fail the
    // creation.
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
int CRefusingView::s_alive = 0;
bool CRefusingView::s_failInCreate = false;

BEGIN_MESSAGE_MAP(CRefusingView, CListView)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, AFailedCreationDeletesTheViewOnceAndNeverTouchesItAgain)
{
    CParentWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    for (bool inCreate : {false, true}) {
        CRefusingView::s_failInCreate = inCreate;
        // After Create fails the pointer is dangling, so only the static counter is read. Exactly
        // 0 matters: 1 would be a leak and a negative count a second deletion.
        auto* view = new CRefusingView; // deletes itself in PostNcDestroy
        EXPECT_FALSE(view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), &frame, 1));
        EXPECT_EQ(CRefusingView::s_alive, 0) << (inCreate ? "WM_CREATE" : "PreCreateWindow");
    }
    frame.DestroyWindow();
}

} // namespace
