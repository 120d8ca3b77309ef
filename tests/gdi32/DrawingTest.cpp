// Drawing through a device context onto a cell screen, read back as text.
#include <gtest/gtest.h>

#include "tests/support/CellScreen.h"

namespace {

// The cases are worked out for cells of 8 x 16 pixels.
const zx::display::CellFont kFont(8, 16);

class DrawingTest : public ::testing::Test {
protected:
    // The screen is 20 by 4 cells, so 160 x 64 pixels. m_screen and m_dc are taken from m_cells,
    // which must therefore stay declared before them: members are initialised in the order of
    // declaration.
    DrawingTest() : m_cells(20, 4, kFont), m_screen(m_cells.grid()), m_dc(m_cells.dc()) {}
    std::string Row(int row) const { return m_cells.Line(row); }
    zavex_test::CellScreen m_cells;
    zx::display::CellGrid& m_screen;
    HDC m_dc;
};

TEST_F(DrawingTest, ColourSettersReturnThePreviousColour)
{
    // A new context starts with black text on an opaque white background, and each setter hands
    // back the value it replaces. That is why the second call on each colour expects the first
    // call's argument.
    EXPECT_EQ(SetTextColor(m_dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(m_dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(m_dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(m_dc, RGB(0, 0, 0)), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(m_dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
}

TEST_F(DrawingTest, DrawTextAlignsClipsAndShortens)
{
    // A cell is 8 pixels wide, so a rectangle of 80 holds ten. Right-aligned "abc" starts after 10
    // - 3 = 7 blanks and centred "abcd" after (10 - 4) / 2 = 3. With 48 pixels there are six
    // cells: three go to the dots and three to letters.
    struct Case {
        RECT rect;
        UINT format;
        const char* text;
        const char* row;
    } cases[] = {
        {{0, 0, 80, 16}, DT_RIGHT | DT_SINGLELINE, "abc", "       abc"},
        {{0, 0, 80, 16}, DT_CENTER | DT_SINGLELINE, "abcd", "   abcd"},
        {{0, 0, 32, 16}, DT_SINGLELINE, "abcdefgh", "abcd"},                 // clipped
        {{0, 0, 32, 16}, DT_SINGLELINE | DT_NOCLIP, "abcdefgh", "abcdefgh"}, // not clipped
        {{0, 0, 48, 16}, DT_SINGLELINE | DT_END_ELLIPSIS, "abcdefgh", "abc..."},
        {{0, 0, 80, 16}, DT_SINGLELINE, "&Trace", "Trace"},
        {{0, 0, 80, 16}, DT_SINGLELINE | DT_NOPREFIX, "&Trace", "&Trace"},
        {{16, 0, 80, 16}, DT_SINGLELINE, "x", "  x"},
    };
    for (const Case& c : cases) {
        // All cases draw on row 0, so the whole screen is wiped first; otherwise a longer text
        // would show behind the next, shorter one.
        RECT everything{0, 0, 160, 64};
        FillRect(m_dc, &everything, GetSysColorBrush(COLOR_WINDOW));
        RECT r = c.rect;
        DrawTextA(m_dc, c.text, -1, &r, c.format);
        EXPECT_EQ(Row(0), c.row) << c.text << " format " << std::hex << c.format;
    }
}

TEST_F(DrawingTest, CalcRectMeasuresWithoutDrawing)
{
    RECT r{8, 16, 8, 16};
    // The result is the height, two lines of 16 pixels. The width comes from the longer line,
    // "lines", at five cells, and both are added to the rectangle's own left and top.
    EXPECT_EQ(DrawTextA(m_dc, "two\nlines", -1, &r, DT_CALCRECT), 32);
    EXPECT_EQ(r.right, 8 + 5 * 8);
    EXPECT_EQ(r.bottom, 16 + 32);
    EXPECT_EQ(m_screen.ToString(), "\n\n\n\n");
}

TEST_F(DrawingTest, TextExtentCountsEveryCharacterAskedForIncludingAZero)
{
    SIZE size;
    // The count decides, not the terminator: four characters of 8 pixels make 32.
    ASSERT_TRUE(GetTextExtentPointA(m_dc, "...", 4, &size)); // the dots and their terminating zero
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 16);
    ASSERT_TRUE(GetTextExtentPoint32A(m_dc, "", 0, &size));
    EXPECT_EQ(size.cx, 0);
}

TEST_F(DrawingTest, OpaqueTextPaintsItsBackgroundAndFillsUseTheBrushColour)
{
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
    // This is row 1 over the full width. Below, x = 8 is column 1 and x = 40 is column 5, which
    // the first text does not reach.
    RECT r{0, 16, 160, 32};
    FillRect(m_dc, &r, brush);
    DeleteObject(brush);
    SetTextColor(m_dc, RGB(255, 255, 255));
    SetBkColor(m_dc, RGB(0, 0, 128));
    TextOutA(m_dc, 8, 16, "ok", 2);
    EXPECT_EQ(Row(1), " ok");
    EXPECT_EQ(m_screen.cell(1, 1).background, RGB(0, 0, 128));
    EXPECT_EQ(m_screen.cell(1, 1).foreground, RGB(255, 255, 255));
    EXPECT_EQ(m_screen.cell(5, 1).background, RGB(0, 128, 0));
    SetBkMode(m_dc, TRANSPARENT);
    TextOutA(m_dc, 40, 16, "t", 1);
    EXPECT_EQ(m_screen.cell(5, 1).background, RGB(0, 128, 0)) << "transparent text keeps the fill";
}

TEST_F(DrawingTest, ExtTextOutOpaqueFillsItsRectangleAndClippedCutsTheText)
{
    SetBkColor(m_dc, RGB(128, 0, 0));
    RECT r{0, 0, 24, 16};
    // The rectangle is three cells wide, so three of the six letters survive.
    ExtTextOutA(m_dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "abcdef", 6, nullptr);
    EXPECT_EQ(Row(0), "abc");
    EXPECT_EQ(m_screen.cell(2, 0).background, RGB(128, 0, 0));
}

TEST_F(DrawingTest, FocusRectangleToggles)
{
    RECT r{0, 16, 80, 32};
    // The focus rectangle is drawn by exclusive-or, so a second call with the same rectangle takes
    // it away. The right edge is exclusive: x = 80 is column 10, which stays unmarked.
    DrawFocusRect(m_dc, &r);
    EXPECT_TRUE(m_screen.cell(0, 1).attributes & zx::display::kAttrUnderline);
    EXPECT_FALSE(m_screen.cell(10, 1).attributes & zx::display::kAttrUnderline);
    DrawFocusRect(m_dc, &r);
    EXPECT_FALSE(m_screen.cell(0, 1).attributes & zx::display::kAttrUnderline);
}

TEST_F(DrawingTest, OriginAndClipOfTheContextPlaceAndBoundTheDrawing)
{
    // The clip is given in screen pixels, but GetClipBox answers relative to the origin: 40..80
    // becomes 0..40. Those 40 pixels hold five characters, starting at column 40 / 8 = 5.
    HDC inner = zx::gdi::CreateScreenDC(m_screen, POINT{40, 16}, {40, 16, 80, 32}, nullptr);
    RECT box;
    EXPECT_EQ(GetClipBox(inner, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 40);
    TextOutA(inner, 0, 0, "0123456789", 10);
    EXPECT_EQ(Row(1), "     01234");
    zx::gdi::ReleaseScreenDC(inner);
}

TEST_F(DrawingTest, StyledScreenTextMarksColourChanges)
{
    zx::display::CellGrid small(4, 1, kFont);
    HDC dc = zx::gdi::CreateScreenDC(small, POINT{0, 0}, {0, 0, 32, 16}, nullptr);
    RECT all{0, 0, 32, 16};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    RECT bar{0, 0, 16, 16};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutA(dc, 0, 0, "ab", 2);
    // A marker appears where the colours change, not at each cell. The last two cells were only
    // filled, so they keep black as their foreground, and their blanks are kept in this form of
    // output.
    EXPECT_EQ(small.ToStyledString(), "{fg=ffffff bg=000080}ab{fg=000000 bg=ffffff}  \n");
    zx::gdi::ReleaseScreenDC(dc);
}

} // namespace
