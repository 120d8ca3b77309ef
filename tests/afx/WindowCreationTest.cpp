// Creating framework windows from inside another window's WM_CREATE: each
// object attaches to its own window, a nested create that fails ends in its
// PostNcDestroy exactly once and leaves the outer create working, and no
// object waits to be attached once the creates are over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/WindowClasses.h"
#include "platform/afx/afx.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

constexpr UINT WM_TEST_PING = WM_USER + 7;
constexpr UINT kInnerId = 12;

// One log shared by all windows of a test, so the order of messages across two windows can be
// compared. SetUp clears it before a test, and the test that loops over cases clears it again for
// each case.
std::vector<std::string> g_calls;

// Records what reaches it under its name; counts its PostNcDestroy calls.
class CRecordingWnd : public CWnd {
public:
    explicit CRecordingWnd(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
    int m_nPostNcDestroy = 0;
    bool m_bRefuseCreate = false;
    bool m_bRefusePreCreate = false;
    bool m_bDestroyParentInCreate = false;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return m_bRefusePreCreate ? FALSE : CWnd::PreCreateWindow(cs); }
    // Counts and deletes nothing: the windows here are locals and members of locals, and the tests
    // read the count after the window has gone.
    void PostNcDestroy() override { ++m_nPostNcDestroy; }

    // Logs before it looks at the flags, so a refused create still leaves its entry. Returning -1
    // makes Windows destroy the new window and the create call return null.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        g_calls.push_back(m_name + " create");
        // Destroying a window takes its children along, so this ends the window whose WM_CREATE is
        // being handled here as well as the parent, whose own WM_CREATE is still on the stack.
        if (m_bDestroyParentInCreate)
            ::DestroyWindow(::GetParent(m_hWnd));
        if (m_bRefuseCreate)
            return -1;
        return CWnd::OnCreate(lpCreateStruct);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        g_calls.push_back(m_name + " size " + std::to_string(cx));
        CWnd::OnSize(nType, cx, cy);
    }
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        g_calls.push_back(m_name + " ping");
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_TEST_PING, OnPing)
END_MESSAGE_MAP()

// How the inner create goes.
enum class InnerCreate { Succeeds, PreCreateRefuses, CreateRefuses, NoSuchClass, ChildWithoutParent };

// Creates its inner window from its own WM_CREATE.
class COuterWnd : public CRecordingWnd {
public:
    COuterWnd() : CRecordingWnd("outer") {}
    CRecordingWnd m_inner{"inner"};
    InnerCreate m_innerCreate = InnerCreate::Succeeds;
    BOOL m_bInnerCreated = FALSE;

    // Takes the place of the base class's WM_CREATE entry; size and ping still reach the base
    // handlers through the chained map. It returns 0 whatever becomes of the inner window, so a
    // nested failure shows in m_bInnerCreated and does not fail the outer create.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CRecordingWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // Both flags must be set before Create, because the inner window's PreCreateWindow and
        // OnCreate run inside that call.
        m_inner.m_bRefusePreCreate = m_innerCreate == InnerCreate::PreCreateRefuses;
        m_inner.m_bRefuseCreate = m_innerCreate == InnerCreate::CreateRefuses;
        const char* className = m_innerCreate == InnerCreate::NoSuchClass ? "NoSuchClass" : nullptr;
        CWnd* parent = m_innerCreate == InnerCreate::ChildWithoutParent ? nullptr : this;
        m_bInnerCreated = m_inner.Create(className, "", WS_VISIBLE, CRect(0, 0, 40, 20), parent, kInnerId);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterWnd, CRecordingWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class WindowCreationTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    // A window of the framework's plain class made without an object must
    // find no create waiting for it.
    static void ExpectNoObjectWaits()
    {
        // Had a failed create left its object pending, this unrelated window would be the next one
        // made and would be attached to it.
        HWND plain = CreateWindowExA(0, zx::afx::FrameworkClassFor(nullptr).name, "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
        DestroyWindow(plain);
    }
};

TEST_F(WindowCreationTest, AWindowCreatedInsideAnothersCreateAttachesToItsOwnObject)
{
    COuterWnd outer;
    ASSERT_TRUE(outer.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 160, nullptr, nullptr));
    ASSERT_TRUE(outer.m_bInnerCreated);
    // The inner entries stand between the outer's because the nested Create runs to its end, first
    // WM_SIZE included, while the outer WM_CREATE is still being handled; the outer WM_SIZE
    // follows once that handler returns 0.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"outer create", "inner create", "inner size 40", "outer size 320"}))
        << "the inner window's messages reach the inner object, and the outer's first WM_SIZE the outer one";
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_inner.m_hWnd), &outer.m_inner);
    EXPECT_EQ(outer.m_inner.GetParent(), &outer);
    EXPECT_EQ(outer.GetDlgItem(kInnerId), &outer.m_inner);
    ExpectNoObjectWaits();

    outer.DestroyWindow();
    EXPECT_EQ(outer.m_nPostNcDestroy, 1);
    EXPECT_EQ(outer.m_inner.m_nPostNcDestroy, 1);
}

TEST_F(WindowCreationTest, ANestedCreateThatFailsEndsOnceAndLeavesTheOuterCreateWorking)
{
    const struct {
        InnerCreate how;
        const char* name;
    } cases[] = {
        {InnerCreate::PreCreateRefuses, "PreCreateWindow refuses"},
        {InnerCreate::CreateRefuses, "WM_CREATE refuses"},
        {InnerCreate::NoSuchClass, "no such class"},
        {InnerCreate::ChildWithoutParent, "a child without a parent: no message at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        COuterWnd outer;
        outer.m_innerCreate = c.how;
        ASSERT_TRUE(outer.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 160, nullptr, nullptr));
        EXPECT_FALSE(outer.m_bInnerCreated);
        EXPECT_EQ(outer.m_inner.m_nPostNcDestroy, 1);
        EXPECT_EQ(outer.m_inner.m_hWnd, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
        outer.SendMessage(WM_TEST_PING);
        // SendMessage returns after the handler has run, so the ping is the last entry by now; the
        // name in it shows which object got the message.
        EXPECT_EQ(g_calls.back(), "outer ping");
        ExpectNoObjectWaits();
        outer.DestroyWindow();
        EXPECT_EQ(outer.m_nPostNcDestroy, 1);
        EXPECT_EQ(outer.m_inner.m_nPostNcDestroy, 1) << "not again with the outer window";
    }
}

TEST_F(WindowCreationTest, AnInnerWindowThatDestroysTheOuterOneFailsBothCreatesOnceEach)
{
    COuterWnd outer;
    // Set before CreateEx, since both creates run inside it. m_innerCreate stays Succeeds, so
    // neither refusal flag is set and the destroyed parent is the one cause of failure.
    outer.m_inner.m_bDestroyParentInCreate = true;
    EXPECT_FALSE(outer.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 320, 160, nullptr, nullptr));
    EXPECT_FALSE(outer.m_bInnerCreated);
    EXPECT_EQ(outer.m_nPostNcDestroy, 1) << "a view would be deleted twice";
    EXPECT_EQ(outer.m_inner.m_nPostNcDestroy, 1);
    EXPECT_EQ(outer.m_hWnd, nullptr);
    EXPECT_EQ(outer.m_inner.m_hWnd, nullptr);
    ExpectNoObjectWaits();
}

} // namespace
