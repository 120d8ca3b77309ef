// Windows stacked over one another on the headless screen: drawing never
// reaches what a window above covers, and windows paint bottom to top.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/display/Display.h"
#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

// The fill brush and the text background share this colour, so a cell that the scribble reached
// can be told by its background alone.
constexpr COLORREF kInk = RGB(0xC0, 0x10, 0x10);

// Each test starts with one visible top-level window, m_window, whose first paints have already
// been pumped and thrown away, so what Painted() returns comes from the test's own steps.
class StackingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        m_window = RecordingClass::Get().Create(nullptr, WS_VISIBLE, {0, 0, 160, 64});
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Take();
    }
    void TearDown() override
    {
        // Only windows without a parent are in m_others. Children need no entry, as DestroyWindow
        // takes a window's children with it.
        for (HWND w : m_others)
            DestroyWindow(w);
        DestroyWindow(m_window);
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Reset();
    }
    HWND Make(HWND parent, RECT r, DWORD style = WS_VISIBLE)
    {
        // A window without a parent is made a popup and remembered for TearDown; one with a parent
        // keeps just the style it was given.
        HWND w = RecordingClass::Get().Create(parent, style | (parent ? 0 : WS_POPUP), r);
        if (!parent)
            m_others.push_back(w);
        return w;
    }
    std::vector<HWND> Painted()
    {
        // Take() hands over what was recorded so far, so keep the result rather than calling this
        // twice for one check. The windows stay in the order of their WM_PAINT messages, and one
        // painted twice is listed twice.
        std::vector<HWND> painted;
        for (auto& r : RecordingClass::Get().Take())
            if (r.message == WM_PAINT)
                painted.push_back(r.window);
        return painted;
    }
    HWND m_window = nullptr;
    std::vector<HWND> m_others;
};

RECT ScreenRect(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

// Fill, text and a focus rectangle over all of what the DC shows.
void Scribble(HDC dc)
{
    // Far larger than the windows tested here, which are at most 160 by 64, so only clipping keeps
    // the drawing in. The edges of the focus rectangle also fall outside, clear of the cells that
    // are checked.
    RECT all{-400, -400, 400, 400};
    HBRUSH ink = CreateSolidBrush(kInk);
    FillRect(dc, &all, ink);
    DeleteObject(ink);
    SetBkColor(dc, kInk);
    for (int y = -64; y < 128; y += 16)
        TextOutA(dc, -40, y, "################################################################", 64);
    DrawFocusRect(dc, &all);
}

// Draws into `window` every way a window draws: a DC of its client area,
// one of the whole window, and its paint, called out of turn.
void DrawEveryWay(HWND window)
{
    HDC dc = GetDC(window);
    Scribble(dc);
    ReleaseDC(window, dc);
    dc = GetWindowDC(window);
    Scribble(dc);
    ReleaseDC(window, dc);
    // The handler sees WM_PAINT for other windows of the class too. Those get a bare BeginPaint
    // and EndPaint, which validates them; without that pair their WM_PAINT would keep coming back.
    RecordingClass::Get().OnMessage(WM_PAINT, [window](HWND w, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        if (w == window)
            Scribble(ps.hdc);
        EndPaint(w, &ps);
        return LRESULT{0};
    });
    // UpdateWindow sends WM_PAINT at once, but only to a window with something to update, so the
    // whole window is invalidated first.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

TEST_F(StackingTest, DrawingNeverReachesWhatAWindowAboveCovers)
{
    struct Case {
        const char* name;
        // Makes the windows: the one that draws and the one above it.
        std::function<std::pair<HWND, HWND>()> make;
    };
    // The window made later lies above, so the one that draws is made first. In the sibling case
    // it spans x 0 to 100 and the upper one 60 to 140: 60 to 100 tests the covering, 100 to 140
    // that drawing stays inside its own window.
    const Case cases[] = {
        {"a popup over a top-level window",
         [&] {
             return std::pair{m_window, Make(nullptr, {40, 16, 120, 48})};
         }},
        {"a child above its sibling",
         [&] {
             HWND below = Make(m_window, {0, 0, 100, 64});
             return std::pair{below, Make(m_window, {60, 16, 140, 48})};
         }},
        {"a grandchild under its parent's higher sibling",
         [&] {
             // Here the cover is no sibling of the drawing window but of its parent, so clipping
             // against the drawer's own siblings would not be enough.
             HWND parent = Make(m_window, {0, 0, 100, 64});
             HWND grandchild = Make(parent, {0, 0, 100, 64});
             return std::pair{grandchild, Make(m_window, {60, 16, 140, 48})};
         }},
        {"a child under a popup over its parent",
         [&] {
             HWND child = Make(m_window, {0, 0, 160, 64});
             return std::pair{child, Make(nullptr, {40, 16, 120, 48})};
         }},
    };
    auto& screen = zx::display::CurrentDisplay().screen();
    // Window rectangles are in pixels and the screen is read in cells. The divisions drop
    // remainders, so the edges of the upper window have to lie on cell boundaries for the loops to
    // visit exactly its cells.
    const int cellWidth = zx::display::CurrentDisplay().size().width / screen.columns();
    const int cellHeight = zx::display::CurrentDisplay().size().height / screen.rows();
    for (const Case& c : cases) {
        auto [drawer, above] = c.make();
        // The new windows must finish painting before the snapshot, or their own first paint would
        // count as a change.
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Take();
        const RECT aboveRect = ScreenRect(above);
        const RECT drawerRect = ScreenRect(drawer);
        std::vector<zx::display::Cell> before;
        for (int row = aboveRect.top / cellHeight; row < aboveRect.bottom / cellHeight; ++row)
            for (int column = aboveRect.left / cellWidth; column < aboveRect.right / cellWidth; ++column)
                before.push_back(screen.cell(column, row));

        DrawEveryWay(drawer);

        std::size_t i = 0;
        for (int row = aboveRect.top / cellHeight; row < aboveRect.bottom / cellHeight; ++row)
            for (int column = aboveRect.left / cellWidth; column < aboveRect.right / cellWidth; ++column)
                EXPECT_EQ(screen.cell(column, row), before[i++]) << c.name << ": " << column << "," << row;
        // Guards against passing by drawing nothing. The upper windows start at x 40 or 60 and y
        // 16, so the drawer's top left cell is uncovered in all four cases.
        EXPECT_EQ(screen.cell(drawerRect.left / cellWidth, drawerRect.top / cellHeight).background, kInk)
            << c.name << ": the drawing shows where nothing covers it";
        zx::test::PumpUntilQuiet();
        const auto painted = Painted();
        EXPECT_EQ(std::find(painted.begin(), painted.end(), above), painted.end())
            << c.name << ": the window above has nothing to paint again";

        RecordingClass::Get().Reset();
        for (HWND w : m_others)
            DestroyWindow(w);
        // The popups are gone already; left in the list, TearDown would destroy them again.
        m_others.clear();
        // The first child is asked for afresh each time, as a destroyed window can't lead to its
        // next sibling.
        for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(m_window, GW_CHILD))
            DestroyWindow(child);
        zx::test::PumpUntilQuiet();
    }
}

TEST_F(StackingTest, WindowsPaintBottomToTopWhateverOrderTheyWereMadeIn)
{
    HWND first = Make(nullptr, {40, 0, 120, 48});
    HWND second = Make(nullptr, {80, 16, 200, 64});
    HWND childFirst = Make(m_window, {0, 0, 80, 64});
    HWND childSecond = Make(m_window, {40, 0, 120, 64});
    // Raising the ones made first turns the stacking against the order of creation.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(childFirst, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();

    // Invalidated from top to bottom, the reverse of the order expected. The children aren't named
    // here, yet must paint right after m_window and before the popups.
    for (HWND w : {first, second, m_window})
        InvalidateRect(w, nullptr, TRUE);
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(Painted(), (std::vector<HWND>{m_window, childSecond, childFirst, second, first}));
}

// A window put below another shows that one where it used to cover it: the
// one now above paints what it never drew.
TEST_F(StackingTest, AWindowPutBelowAnotherHasThatOneRepaintWhatItUncovered)
{
    HWND lower = Make(nullptr, {40, 0, 120, 48});
    HWND upper = Make(nullptr, {80, 16, 200, 64});
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();
    // The two overlap in x 80 to 120 and y 16 to 48, which is the part that lower has to paint
    // now.
    SetWindowPos(upper, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    zx::test::PumpUntilQuiet();
    const auto painted = Painted();
    EXPECT_NE(std::find(painted.begin(), painted.end(), lower), painted.end());
}

} // namespace
