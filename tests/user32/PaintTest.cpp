// Invalid regions and WM_PAINT, drawn on the headless screen.
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

// Checks when a window is asked to paint, how much of it, and what then stands on the headless
// screen. A test marks a region invalid, lets PumpUntilQuiet or UpdateWindow bring the WM_PAINT,
// and looks at the messages kept by the shared RecordingClass, at the boxes gathered by
// RecordPaints or at single screen cells. SetUp pumps and discards the paints of creation, so what
// is found later belongs to the test. Handlers must go through BeginPaint and EndPaint, since that
// is what makes the region valid again.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        // The window has no frame, so its client area is the whole 160 by 64 pixels, and it sits
        // at the screen's origin, where client and screen positions agree.
        m_window = RecordingClass::Get().Create(nullptr, WS_VISIBLE, {0, 0, 160, 64});
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Take();
    }
    void TearDown() override
    {
        // The lock is shared by all windows, so one left behind by a test that stopped halfway
        // would keep later tests from painting.
        LockWindowUpdate(nullptr);
        DestroyWindow(m_window);
        RecordingClass::Get().Reset();
    }
    // Paint handler that records its clip box and whether it was asked to erase.
    void RecordPaints()
    {
        // BeginPaint both reports the invalid box and validates it; a handler without it would be
        // sent WM_PAINT again and again and the pump would not fall quiet. A test calls this after
        // any messages it wants to leave unboxed, as it sets the handler from then on.
        RecordingClass::Get().OnMessage(WM_PAINT, [this](HWND w, WPARAM, LPARAM) {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            m_boxes.push_back(ps.rcPaint);
            EndPaint(w, &ps);
            return LRESULT{0};
        });
    }
    HWND m_window = nullptr;
    std::vector<RECT> m_boxes;
};

// EqualRect wants pointers; taking references lets a test compare against a rectangle written in
// place.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

TEST_F(PaintTest, InvalidatedRectanglesArePaintedOnceAsTheirBoundingBox)
{
    RecordPaints();
    RECT a{8, 16, 24, 32}, b{40, 0, 48, 16};
    // Nothing is pumped between the two calls, so they gather into one region. Its box takes the
    // smaller left and top, 8 and 0, and the larger right and bottom, 48 and 32, including parts
    // that neither rectangle covers.
    InvalidateRect(m_window, &a, FALSE);
    InvalidateRect(m_window, &b, FALSE);
    zx::test::PumpUntilQuiet();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(Same(m_boxes[0], RECT{8, 0, 48, 32}));
    EXPECT_TRUE(RecordingClass::Get().TakeMessages({WM_ERASEBKGND}).empty()) << "no erase asked";
}

TEST_F(PaintTest, EraseIsSentFromBeginPaintOnlyWhenAsked)
{
    RecordPaints();
    InvalidateRect(m_window, nullptr, TRUE);
    zx::test::PumpUntilQuiet();
    // WM_PAINT comes first because the erase is sent from inside its handler, by BeginPaint, and
    // not ahead of it.
    EXPECT_EQ(RecordingClass::Get().TakeMessages({WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(Same(m_boxes[0], RECT{0, 0, 160, 64})) << "a null rectangle is the whole client area";
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhenSomethingIsInvalid)
{
    RecordPaints();
    // Nothing is invalid yet, so no paint may come from this call.
    UpdateWindow(m_window);
    EXPECT_TRUE(m_boxes.empty());
    RECT r{0, 16, 160, 32};
    InvalidateRect(m_window, &r, FALSE);
    // The paint happens within this call, with no pump, so the box is there on the next line.
    UpdateWindow(m_window);
    ASSERT_EQ(m_boxes.size(), 1u);
    MSG msg;
    // WM_PAINT is made up on demand while a region is invalid, so finding none shows that the
    // region has been emptied.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "validated by the paint";
}

TEST_F(PaintTest, LockedWindowIsNotPaintedUntilUnlocked)
{
    RecordPaints();
    ASSERT_TRUE(LockWindowUpdate(m_window));
    HWND other = RecordingClass::Get().Create(nullptr, 0);
    EXPECT_FALSE(LockWindowUpdate(other)) << "one window at a time";
    DestroyWindow(other);
    // The lock holds the paint back but does not lose the region: the pump brings nothing now, and
    // after the unlock exactly one paint arrives.
    InvalidateRect(m_window, nullptr, TRUE);
    zx::test::PumpUntilQuiet();
    EXPECT_TRUE(m_boxes.empty());
    LockWindowUpdate(nullptr);
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(PaintTest, InvalidatingAParentRepaintsTheChildrenItCovers)
{
    HWND child = RecordingClass::Get().Create(m_window, WS_VISIBLE, {80, 0, 160, 64});
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();
    // The child begins at x = 80. This strip ends at 40 and misses it, while the later one, 100 to
    // 120, lies wholly under it and still brings the parent its own WM_PAINT.
    RECT left{0, 0, 40, 64};
    InvalidateRect(m_window, &left, FALSE);
    zx::test::PumpUntilQuiet();
    for (auto& r : RecordingClass::Get().Take())
        EXPECT_FALSE(r.message == WM_PAINT && r.window == child) << "the child lies outside";
    RECT right{100, 0, 120, 64};
    InvalidateRect(m_window, &right, FALSE);
    zx::test::PumpUntilQuiet();
    std::vector<HWND> painted;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_PAINT)
            painted.push_back(r.window);
    EXPECT_EQ(painted, (std::vector<HWND>{m_window, child})) << "the parent first, then the child over it";
}

// A child painted out of turn (UpdateWindow, say from a focus change while a
// box opens) while its parent still has a paint pending is painted again
// after the parent, whose erase went over it.
TEST_F(PaintTest, AChildPaintedBeforeItsParentIsPaintedAgainAfterIt)
{
    HWND child = RecordingClass::Get().Create(m_window, WS_VISIBLE, {80, 0, 160, 64});
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();
    // A null rectangle with erase marks the child as well as the parent. UpdateWindow paints the
    // child ahead of its turn, so the parent's later erase would wipe it out if the child were not
    // painted a second time.
    InvalidateRect(m_window, nullptr, TRUE);
    UpdateWindow(child);
    zx::test::PumpUntilQuiet();
    std::vector<HWND> painted;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_PAINT)
            painted.push_back(r.window);
    EXPECT_EQ(painted, (std::vector<HWND>{child, m_window, child}));
}

// Whatever was on the screen never shows through what a parent repaints,
// beside its child, across its edge or under it.
TEST_F(PaintTest, AParentErasesAllThatNoChildCoversWhole)
{
    constexpr COLORREF kStale = RGB(0x12, 0x34, 0x12); // the same in either byte order
    RecordingClass::Get().Create(m_window, WS_VISIBLE, {80, 0, 160, 64});
    zx::test::PumpUntilQuiet();
    const RECT invalidated[] = {
        {100, 0, 120, 64}, // inside the child
        {60, 0, 100, 64},  // across its edge
        {0, 0, 40, 64},    // beside it
        {0, 0, 160, 64},   // all of the parent
    };
    auto& screen = zx::display::CurrentDisplay().screen();
    for (const RECT& r : invalidated) {
        // The stale colour is laid over the whole client area in each round, so an erase done in
        // an earlier round cannot hide one that is missing now.
        HDC dc = GetDC(m_window);
        HBRUSH stale = CreateSolidBrush(kStale);
        RECT client{0, 0, 160, 64};
        FillRect(dc, &client, stale);
        DeleteObject(stale);
        ReleaseDC(m_window, dc);
        InvalidateRect(m_window, &r, TRUE);
        zx::test::PumpUntilQuiet();
        const int cellWidth = zx::display::CurrentDisplay().size().width / screen.columns();
        const int cellHeight = zx::display::CurrentDisplay().size().height / screen.rows();
        // The pixel rectangle becomes a range of cells whose right and bottom are excluded: with
        // cells 16 pixels high, a bottom of 64 ends the loop after row 3. A cell still in the
        // stale colour is one that neither parent nor child repainted.
        for (int row = r.top / cellHeight; row < r.bottom / cellHeight; ++row)
            for (int column = r.left / cellWidth; column < r.right / cellWidth; ++column)
                EXPECT_NE(screen.cell(column, row).background, kStale)
                    << column << "," << row << " after invalidating " << r.left << ".." << r.right;
    }
}

// The window beneath cannot draw over the one above, so that one keeps what
// it drew; what a window that goes away covered is painted again.
TEST_F(PaintTest, AWindowBeneathRepaintsAloneAndWhatAGoneWindowCoveredIsRepainted)
{
    HWND above = RecordingClass::Get().Create(nullptr, WS_VISIBLE | WS_POPUP, {80, 16, 240, 48});
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();
    // `above` meets this window from (80, 16) to (160, 48), and the strip lies inside that part,
    // so a repaint that wrongly reached the upper window would show up in the list.
    RECT under{96, 16, 104, 32}; // inside the part `above` covers
    InvalidateRect(m_window, &under, FALSE);
    zx::test::PumpUntilQuiet();
    std::vector<HWND> painted;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_PAINT)
            painted.push_back(r.window);
    EXPECT_EQ(painted, (std::vector<HWND>{m_window}));

    // Set after the first half, so the single box expected below comes from the destroyed window
    // alone.
    RecordPaints();
    DestroyWindow(above);
    zx::test::PumpUntilQuiet();
    ASSERT_EQ(m_boxes.size(), 1u);
    // The overlap of the two windows: the larger left and top, 80 and 16, with the smaller right
    // and bottom, 160 and 48. The gone window's right edge at 240 is cut off at 160.
    EXPECT_TRUE(Same(m_boxes[0], RECT{80, 16, 160, 48})) << "the part of the window that was covered";
}

TEST_F(PaintTest, DrawingIntoALockedWindowIsDiscarded)
{
    auto& screen = zx::display::CurrentDisplay().screen();
    LockWindowUpdate(m_window);
    HDC dc = GetDC(m_window);
    // With cells 16 pixels high, y = 48 is row 3, the row examined on both sides of the unlock.
    TextOutA(dc, 0, 48, "hidden", 6);
    ReleaseDC(m_window, dc);
    EXPECT_EQ(screen.cell(0, 3).ch, U' ');
    LockWindowUpdate(nullptr);
    // A new DC is taken after the unlock, and the same place now receives the text, which shows
    // that the lock and not the position kept the first text away.
    dc = GetDC(m_window);
    TextOutA(dc, 0, 48, "shown", 5);
    ReleaseDC(m_window, dc);
    EXPECT_EQ(screen.cell(0, 3).ch, U's');
}

// Nothing else redraws a window made visible at its creation: its frame
// must be due then, with its client area.
TEST_F(PaintTest, AWindowCreatedVisibleHasItsFramePainted)
{
    HWND captioned = RecordingClass::Get().Create(nullptr, WS_VISIBLE | WS_POPUP | WS_CAPTION, {0, 160, 160, 224});
    zx::test::PumpUntilQuiet();
    // Exactly one frame paint is expected: a second would be waste, and none would leave the
    // caption undrawn.
    EXPECT_EQ(RecordingClass::Get().TakeMessages({WM_NCPAINT}), std::vector<UINT>{WM_NCPAINT});
    auto& screen = zx::display::CurrentDisplay().screen();
    // The window's top in cells: 160 / 16 is row 10, which holds the caption.
    const int captionRow = 160 / screen.cellFont().cellHeight();
    EXPECT_EQ(screen.cell(1, captionRow).background, GetSysColor(COLOR_ACTIVECAPTION));
    DestroyWindow(captioned);
}

TEST_F(PaintTest, EveryWindowDCNamesItsWindowAndAMemoryDCNone)
{
    HDC client = GetDC(m_window);
    // This DC covers the whole window with its frame, the other just the client area; both must
    // name the same window.
    HDC whole = GetWindowDC(m_window);
    EXPECT_EQ(WindowFromDC(client), m_window);
    EXPECT_EQ(WindowFromDC(whole), m_window);
    HDC memory = CreateCompatibleDC(client);
    EXPECT_EQ(WindowFromDC(memory), nullptr);
    DeleteDC(memory);
    ReleaseDC(m_window, whole);
    ReleaseDC(m_window, client);
    // The handle is used after its release only to look it up, not to draw.
    EXPECT_EQ(WindowFromDC(client), nullptr) << "a released DC belongs to no window";

    HWND painted = nullptr;
    RecordingClass::Get().OnMessage(WM_PAINT, [&](HWND w, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        // Asked between BeginPaint and EndPaint, because the DC belongs to the window no longer
        // than that.
        painted = WindowFromDC(BeginPaint(w, &ps));
        EndPaint(w, &ps);
        return LRESULT{0};
    });
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
    EXPECT_EQ(painted, m_window);
}

TEST_F(PaintTest, WhatAWindowPaintsShowsOnTheHeadlessScreenAsText)
{
    RecordingClass::Get().OnMessage(WM_PAINT, [](HWND w, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT client;
        GetClientRect(w, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        // From y = 16 to 32, one cell high, so the bar fills row 1 exactly.
        RECT row{0, 16, 160, 32};
        FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The text must leave the bar's colour behind it; an opaque background would replace it in
        // the cells of the letters.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawTextA(dc, "Selected", -1, &row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TEXTMETRICA font{};
        GetTextMetricsA(dc, &font);
        TextOutA(dc, font.tmAveCharWidth, 32, "plain", 5); // one character in
        EndPaint(w, &ps);
        return LRESULT{0};
    });
    InvalidateRect(m_window, nullptr, TRUE);
    zx::test::PumpUntilQuiet();
    auto& screen = zx::display::CurrentDisplay().screen();
    std::string text = screen.toString();
    // Row 0 is blank and gives just its line break, since blanks at the end of a row are left out.
    // The length is 1 + 8 + 1 + 6 + 1 = 17, where the 6 is "plain" with the blank before it.
    EXPECT_EQ(text.substr(0, 17), "\nSelected\n plain\n");
    auto cell = screen.cell(0, 1);
    EXPECT_EQ(cell.background, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(cell.foreground, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const int columns = 160 / screen.cellFont().cellWidth(); // the window's width in cells
    EXPECT_EQ(screen.cell(columns - 1, 1).background, GetSysColor(COLOR_HIGHLIGHT)) << "the bar spans the row";
    // Column `columns` is the first one beyond the window, and row 5 starts at y = 80, below its
    // bottom at 64, so that cell gives the untouched background to compare with.
    EXPECT_EQ(screen.cell(columns, 1).background, screen.cell(columns, 5).background) << "and stops at the window";
}

} // namespace
