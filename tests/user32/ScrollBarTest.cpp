// The frame's scroll bars through their older calls: range, position and
// showing, each the same state that SetScrollInfo and GetScrollInfo keep.
#include <gtest/gtest.h>

#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

// The window starts without either scroll bar style, so a bar seen in a test was brought by that
// test's calls.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        m_window = RecordingClass::Get().Create(nullptr, WS_VISIBLE, {0, 0, 160, 64});
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        RecordingClass::Get().Reset();
    }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_window, GWL_STYLE)); }
    // A client rectangle always starts at 0, 0, so its right and bottom are the width and height.
    SIZE Client() const
    {
        RECT r;
        GetClientRect(m_window, &r);
        return {r.right, r.bottom};
    }
    HWND m_window = nullptr;
};

TEST_F(ScrollBarTest, RangeAndPositionAreTheInfosFieldsAndThePositionStaysInRange)
{
    ASSERT_TRUE(SetScrollRange(m_window, SB_VERT, 10, 99, FALSE));
    int min = 0, max = 0;
    ASSERT_TRUE(GetScrollRange(m_window, SB_VERT, &min, &max));
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 99);
    EXPECT_TRUE(Style() & WS_VSCROLL) << "a range with something to scroll brings the bar";
    EXPECT_EQ(GetScrollPos(m_window, SB_VERT), 10) << "the position moved up to the new minimum";

    // `asked` goes to SetScrollPos and `kept` is what it must be limited to within 10 to 99. No
    // page size is set, so the maximum itself can be reached.
    struct Move {
        int asked;
        int kept;
    };
    int previous = 10;
    for (const Move& m : {Move{40, 40}, Move{500, 99}, Move{-5, 10}, Move{99, 99}}) {
        // The return value is the previous position as it was kept, not as it was asked: the call
        // after 500 returns 99.
        EXPECT_EQ(SetScrollPos(m_window, SB_VERT, m.asked, FALSE), previous) << m.asked;
        EXPECT_EQ(GetScrollPos(m_window, SB_VERT), m.kept) << m.asked;
        previous = m.kept;
    }
    // The structure's size has to be filled in before the call, as it tells the function which
    // layout it was given.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(m_window, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 10);
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(info.nPos, 99);
    EXPECT_EQ(GetScrollPos(m_window, SB_HORZ), 0) << "the other bar is its own";
    EXPECT_FALSE(Style() & WS_HSCROLL);
}

TEST_F(ScrollBarTest, ShowingABarTakesItsThicknessFromTheClientAreaAndHidingGivesItBack)
{
    const SIZE plain = Client();
    const int vertical = GetSystemMetrics(SM_CXVSCROLL);
    const int horizontal = GetSystemMetrics(SM_CYHSCROLL);
    // With a thickness of 0 the size comparisons below would pass even if no room were taken.
    ASSERT_GT(vertical, 0);
    ASSERT_GT(horizontal, 0);

    ASSERT_TRUE(ShowScrollBar(m_window, SB_BOTH, TRUE));
    EXPECT_EQ(Style() & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
    // The vertical bar takes width and the horizontal one height, so hiding just one must restore
    // only its own dimension.
    EXPECT_EQ(Client().cx, plain.cx - vertical);
    EXPECT_EQ(Client().cy, plain.cy - horizontal);
    ASSERT_TRUE(ShowScrollBar(m_window, SB_HORZ, FALSE));
    EXPECT_EQ(Style() & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL);
    EXPECT_EQ(Client().cy, plain.cy);
    ASSERT_TRUE(ShowScrollBar(m_window, SB_VERT, FALSE));
    EXPECT_EQ(Client().cx, plain.cx);
    EXPECT_TRUE(ShowScrollBar(m_window, SB_VERT, FALSE)) << "hiding a hidden bar is no error";
}

TEST_F(ScrollBarTest, AnUnknownWindowOrBarFailsAndSaysWhy)
{
    // Destroyed at once to get a handle that was valid and no longer is.
    HWND gone = RecordingClass::Get().Create();
    DestroyWindow(gone);
    struct Case {
        HWND window;
        int bar;
        DWORD error;
    };
    // SB_CTL means a scroll bar control and not a bar in a window's frame, so it is refused even
    // for a live window.
    for (const Case& c :
         {Case{gone, SB_VERT, ERROR_INVALID_WINDOW_HANDLE}, Case{m_window, SB_CTL, ERROR_INVALID_PARAMETER}}) {
        // Cleared before each checked call, so that an error left by the one before cannot satisfy
        // the check.
        SetLastError(0);
        EXPECT_FALSE(SetScrollRange(c.window, c.bar, 0, 10, FALSE)) << c.bar;
        EXPECT_EQ(GetLastError(), c.error);
        // Values that a successful call would have overwritten, since no range of -1 was ever set.
        int min = -1, max = -1;
        SetLastError(0);
        EXPECT_FALSE(GetScrollRange(c.window, c.bar, &min, &max)) << c.bar;
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(min, -1) << "nothing written";
        SetLastError(0);
        EXPECT_FALSE(ShowScrollBar(c.window, c.bar, TRUE)) << c.bar;
        EXPECT_EQ(GetLastError(), c.error);
        // SetScrollPos has no separate failure value: 0 is also a valid previous position, so
        // callers need GetLastError to tell them apart.
        EXPECT_EQ(SetScrollPos(c.window, c.bar, 5, FALSE), 0);
    }
    EXPECT_FALSE(Style() & (WS_VSCROLL | WS_HSCROLL)) << "no bar came from the failed calls";
}

} // namespace
