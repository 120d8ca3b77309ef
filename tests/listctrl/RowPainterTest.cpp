// One owner-drawn row painted through a real device context onto a screen
// of cells, read back as a user sees it: the texts at their places, the
// colours of the bar, the focus rectangle (an underline on a cell screen)
// and the images. Cells are 8 x 16 pixels, so a 16-pixel row is one line.
#include "listctrl/RowPainter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "FakeList.h"
#include "listctrl/DeviceContextCanvas.h"
#include "tests/support/CellScreen.h"

namespace {

using zavex_test::CellScreen;

constexpr UINT kFocused = LVIS_FOCUSED;
constexpr UINT kSelected = LVIS_SELECTED;
constexpr UINT kCut = LVIS_CUT;
// The item state holds the state image index in bits 12 to 15, so index 2 is 0x2000. Index 0 means
// no image, which is why image k of the state is found at position k - 1 of the image list.
constexpr UINT kStateImage2 = INDEXTOSTATEIMAGEMASK(2); // the second image of the state list
constexpr DWORD kOwnerDrawnReport = LVS_REPORT | LVS_OWNERDRAWFIXED;
constexpr DWORD kShowSelAlways = LVS_SHOWSELALWAYS;
constexpr int kLeft = LVCFMT_LEFT;
constexpr int kRight = LVCFMT_RIGHT;
constexpr int kCentre = LVCFMT_CENTER;

// Every colour tells apart what painted a cell.
constexpr COLORREF kUntouched = RGB(9, 9, 9); // the screen before the row is drawn
constexpr COLORREF kText = RGB(0, 0, 128);    // the device context's own text colour
constexpr COLORREF kTextBack = 0xEEEEEE;
// Differs from kTextBack so that a test can tell which of the two was used: the bar of an
// unselected row shows the text background, while a cut icon is blended with the list background.
constexpr COLORREF kListBack = 0xDDDDDD;
constexpr COLORREF kHighlight = 0x112233;
constexpr COLORREF kHighlightText = 0xFFFFFF;
constexpr int kClientWidth = 800;
// 50 + 100 + 50 + 70 + 200 + 100. The bar ends here when the client is narrower than the columns
// or its width is still 0.
constexpr int kColumnsEnd = 570; // the trace's six columns together

// The trace view's six columns.
FakeList TraceList()
{
    FakeList list;
    list.columns = {{kLeft, 50}, {kLeft, 100}, {kLeft, 50}, {kLeft, 70}, {kLeft, 200}, {kLeft, 100}};
    list.rows = {{{"0", "init", "1", "7", "NtClose", "1:2.3'  4"}},
                 {{"1", "bash", "1234", "59", "__x64_sys_a_very_long_function_name", "12:30:45'123"}}};
    return list;
}

// The plain text colour is missing here on purpose of the tests: it comes from the device context,
// where RowScreen sets it. A cxClient of 0 stands for a list that has not been sized yet, and the
// bar then ends with the last column.
RowPaintSettings Settings(bool focus, int cxClient)
{
    RowPaintSettings s;
    s.listHasFocus = focus;
    s.style = kOwnerDrawnReport;
    s.cxClient = cxClient;
    s.clrTextBk = kTextBack;
    s.clrBkgnd = kListBack;
    s.clrHighlight = kHighlight;
    s.clrHighlightText = kHighlightText;
    return s;
}

// 16 x 16 images, each one colour, in the order given.
class SolidImages {
public:
    // Paints the colours side by side into one strip and adds it in a single call, since the image
    // list cuts a bitmap into images by its width. Three colours give a strip of 48 pixels, with
    // the third image at 32 to 48.
    explicit SolidImages(std::vector<COLORREF> colours)
        : m_list(ImageList_Create(16, 16, ILC_COLOR, static_cast<int>(colours.size()), 1))
    {
        const int width = 16 * static_cast<int>(colours.size());
        HBITMAP strip = CreateCompatibleBitmap(nullptr, width, 16);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, strip);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const RECT image{static_cast<LONG>(16 * i), 0, static_cast<LONG>(16 * i + 16), 16};
            HBRUSH brush = CreateSolidBrush(colours[i]);
            FillRect(dc, &image, brush);
            DeleteObject(brush);
        }
        // The strip has to leave the device context before the image list reads it, because a
        // bitmap can be selected into one context at a time; a selected bitmap could not be
        // deleted either.
        SelectObject(dc, previous);
        DeleteDC(dc);
        ImageList_Add(m_list, strip, nullptr);
        // ImageList_Add has copied the pixels, so the strip is no longer needed.
        DeleteObject(strip);
    }
    ~SolidImages() { ImageList_Destroy(m_list); }
    HIMAGELIST handle() const { return m_list; }

private:
    // Owned here and destroyed with the object. A canvas receives the bare handle, so the object
    // must outlive the painting.
    HIMAGELIST m_list;
};

// A screen as wide as the client, two rows high, its device context set up
// as the list hands it to the row's drawing.
class RowScreen : public CellScreen {
public:
    RowScreen() : CellScreen(kClientWidth / 8, 2)
    {
        // Comes before any painting: a cell that still has this background afterwards was not
        // reached by the row's drawing, which is how the tests find the edges of the bar.
        Fill(kUntouched);
        SetTextColor(dc(), kText);
        SetBkColor(dc(), kTextBack);
    }
    void Paint(FakeList& list, int row, const RowPaintSettings& settings, HIMAGELIST stateImages = nullptr,
               HIMAGELIST smallImages = nullptr)
    {
        // Static, so both buffers are shared by all calls and keep what an earlier row left in
        // them. A painter that relied on cleared buffers would show that row's text in the next
        // one.
        static std::array<char, kItemTextSize> itemText;
        static std::array<char, kShortTextSize> shortText;
        DeviceContextCanvas canvas(dc(), stateImages, smallImages);
        PaintFullRow(row, list.GetRowRect(row, LVIR_BOUNDS), settings, list, canvas, {itemText, shortText});
    }
    // The columns from x to right, all with the background given.
    bool Background(int row, int x, int right, COLORREF colour) const
    {
        // The range is half open: the cell at right is not looked at. An empty range gives true,
        // so a check from the client's edge to the client's edge passes without reading a cell.
        for (int column = ColumnAt(x); column < ColumnAt(right); ++column)
            if (Cell(column, row).background != colour)
                return false;
        return true;
    }
    bool Underlined(int row, int x, int right) const
    {
        for (int column = ColumnAt(x); column < ColumnAt(right); ++column)
            if ((Cell(column, row).attributes & zx::display::kAttrUnderline) == 0)
                return false;
        return true;
    }
    // Looks at the whole line, also left of the label and beyond the bar, so a stray focus
    // rectangle is noticed wherever it lands.
    bool AnyUnderlined(int row) const
    {
        for (int column = 0; column < grid().columns(); ++column)
            if ((Cell(column, row).attributes & zx::display::kAttrUnderline) != 0)
                return true;
        return false;
    }
};

TEST(PaintFullRow, SelectedFocusedRowIsOneBarToTheClientEdgeWithShortenedTexts)
{
    FakeList list = TraceList();
    list.rows[1].state = kSelected | kFocused;
    RowScreen screen;
    screen.Paint(list, 1, Settings(true, kClientWidth));

    // Texts start 6 pixels inside their column, rounded to the nearest cell: the last column
    // begins at 470, and 476 / 8 = 59.5 gives cell 60. The function name keeps 19 characters
    // because 19 * 8 + 32 for the suffix + 12 for the margins is 196 of 200 pixels; a twentieth
    // would need 204.
    EXPECT_EQ(screen.Line(1), "  1    bash         1234  59       __x64_sys_a_very_lo...   12:30:4...");
    EXPECT_TRUE(screen.Background(1, 16, kClientWidth, kHighlight)) << screen.grid().ToStyledString();
    EXPECT_TRUE(screen.Background(1, 0, 16, kUntouched)) << "left of the label, where the state image goes";
    EXPECT_EQ(screen.Cell(screen.ColumnAt(56), 1).foreground, kHighlightText);
    EXPECT_TRUE(screen.Underlined(1, 16, kClientWidth)) << "the focus rectangle goes round the whole bar";

    // The device context is handed back with its own colours: the next row
    // drawn with it is in the list's plain colours.
    screen.Paint(list, 0, Settings(true, kClientWidth));
    EXPECT_EQ(screen.Cell(screen.ColumnAt(56), 0).ch, U'i');
    EXPECT_EQ(screen.Cell(screen.ColumnAt(56), 0).foreground, kText);
    EXPECT_EQ(screen.Cell(screen.ColumnAt(56), 0).background, kTextBack);
}

TEST(PaintFullRow, BarExtentAndColoursFollowSelectionFocusAndClientWidth)
{
    // Each case gives the row's state and the list's settings, then the expected bar colour, its
    // right edge and whether a focus rectangle appears. The bar reaches the larger of the columns'
    // end and the client width. Highlighting needs the selected bit together with list focus or
    // the show-always style; the focus rectangle needs the focused bit and list focus, but no
    // selection.
    struct {
        const char* what;
        UINT state;
        DWORD style;
        bool focus;
        int cxClient;
        COLORREF bar;
        int barRight;
        bool focusRect;
    } const cases[] = {
        {"unselected", 0, kOwnerDrawnReport, true, kClientWidth, kTextBack, kClientWidth, false},
        {"columns wider than the client", kSelected, kOwnerDrawnReport, true, 400, kHighlight, kColumnsEnd, false},
        {"before the first size message", kSelected, kOwnerDrawnReport, true, 0, kHighlight, kColumnsEnd, false},
        {"selected without focus", kSelected | kFocused, kOwnerDrawnReport, false, kClientWidth, kTextBack,
         kClientWidth, false},
        {"selected without focus, shown always", kSelected | kFocused, kOwnerDrawnReport | kShowSelAlways, false,
         kClientWidth, kHighlight, kClientWidth, false},
        {"focused, not selected", kFocused, kOwnerDrawnReport, true, kClientWidth, kTextBack, kClientWidth, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeList list = TraceList();
        list.rows[0].state = c.state;
        RowPaintSettings settings = Settings(c.focus, c.cxClient);
        settings.style = c.style;
        RowScreen screen;
        screen.Paint(list, 0, settings);
        EXPECT_TRUE(screen.Background(0, 16, c.barRight, c.bar)) << screen.grid().ToStyledString();
        // Says something just for the cases whose bar ends at 570: cells 71 to 99 must be
        // untouched. With the bar at the client's edge the range is empty.
        EXPECT_TRUE(screen.Background(0, c.barRight, kClientWidth, kUntouched)) << screen.grid().ToStyledString();
        EXPECT_EQ(screen.AnyUnderlined(0), c.focusRect);
        if (c.focusRect) {
            EXPECT_TRUE(screen.Underlined(0, 16, c.barRight));
        }
        // Taken from the expected bar and not from the state bits, because a selected row in a
        // list without focus is drawn in plain colours.
        const bool selected = c.bar == kHighlight;
        const zx::display::Cell name = screen.Cell(screen.ColumnAt(56), 0);
        EXPECT_EQ(name.ch, U'i');
        EXPECT_EQ(name.foreground, selected ? kHighlightText : kText);
        EXPECT_EQ(name.background, selected ? kHighlight : kTextBack) << "the text's own background";
    }
}

TEST(PaintFullRow, ShortenedTextIsLeftAlignedWhateverTheColumnSays)
{
    FakeList list;
    list.columns = {{kRight, 50}, {kRight, 60}, {kCentre, 60}, {kRight, 60}, {kCentre, 60}};
    list.rows = {{{"12345678", "fits", "fits", "much too long", "much too long"}}};
    RowScreen screen;
    screen.Paint(list, 0, Settings(false, 0));
    // Column 0 is the label, left-aligned all the same; then a right-aligned
    // and a centred text that fit, and two that had to be shortened.
    EXPECT_EQ(screen.Line(0), "  1...   fits   fits  mu...   mu...");
    EXPECT_TRUE(screen.Background(0, 16, 290, kTextBack));
}

TEST(PaintFullRow, EmptyCellDrawsNothingAndTheNextCellKeepsItsPlace)
{
    FakeList list;
    list.columns = {{kLeft, 50}, {kLeft, 100}, {kLeft, 50}};
    list.rows = {{{"", "", "7"}}};
    RowScreen screen;
    screen.Paint(list, 0, Settings(false, 0));
    // 50 + 100 + 6 = 156 and 156 / 8 = 19.5, rounded to cell 20. The empty cells must still
    // advance the position by their column widths, and the bar behind them is still painted.
    EXPECT_EQ(screen.Line(0), std::string(20, ' ') + "7") << "the third column's text starts at 156 pixels";
    EXPECT_TRUE(screen.Background(0, 16, 200, kTextBack));
}

TEST(PaintFullRow, StateImageKIsDrawnAsKMinusOneAndItsOffsetMovesEveryCell)
{
    constexpr COLORREF kFirstImage = RGB(255, 0, 0);
    constexpr COLORREF kSecondImage = RGB(0, 0, 255);
    const SolidImages states({kFirstImage, kSecondImage});
    FakeList list;
    list.columns = {{kLeft, 100}, {kLeft, 50}};
    // A row is its texts, its small image index and its state. The two rows differ in the state
    // image index alone, so their texts must land on the same cells with and without an image.
    list.rows = {{{"a", "b"}, 0, kStateImage2}, {{"a", "b"}, 0, 0}};
    list.stateImages = true;
    RowPaintSettings settings = Settings(false, 0);
    settings.cxStateImageOffset = 16;
    RowScreen screen;
    screen.Paint(list, 0, settings, states.handle());
    screen.Paint(list, 1, settings, states.handle());

    EXPECT_EQ(screen.Line(0), "▀▀  a      b") << "the second image, in the 16 pixels before the label";
    for (int column : {0, 1})
        EXPECT_EQ(screen.Cell(column, 0).foreground, kSecondImage) << column;
    EXPECT_EQ(screen.Line(1), "    a      b") << "no state index, no image";
    EXPECT_TRUE(screen.Background(1, 0, 16, kUntouched));

    list.stateImages = false; // a state index without a state list draws nothing
    RowScreen without;
    without.Paint(list, 0, settings, states.handle());
    EXPECT_TRUE(without.Background(0, 0, 16, kUntouched)) << without.grid().ToStyledString();
}

TEST(PaintFullRow, SmallIconBlendsWithHighlightWhenSelectedAndWithBackgroundWhenCut)
{
    constexpr COLORREF kIcon = RGB(255, 255, 255);
    constexpr COLORREF kOtherIcon = RGB(0, 255, 0);
    // The wanted icon is the fourth, index 3, and the others are green: an index off by one would
    // show at once.
    const SolidImages icons({kOtherIcon, kOtherIcon, kOtherIcon, kIcon});
    const SolidImages states({kOtherIcon});
    struct {
        const char* what;
        UINT state;
        COLORREF shown;
    } const cases[] = {
        {"plain", 0, kIcon},
        {"selected", kSelected, zx::display::Blend50(kIcon, kHighlight)},
        {"cut", kCut, zx::display::Blend50(kIcon, kListBack)},
        {"cut and selected", kCut | kSelected, zx::display::Blend50(kIcon, kListBack)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeList list;
        list.columns = {{kLeft, 100}};
        list.rows = {{{"a"}, 3, c.state}};
        list.smallImages = true;
        // There is a state list, but the rows have state index 0. No state image is drawn, yet its
        // 16 pixels stay reserved, so the icon covers cells 2 and 3 and the text follows at cell
        // 4.
        list.stateImages = true;
        RowScreen screen;
        screen.Paint(list, 0, Settings(true, 0), states.handle(), icons.handle());
        // The icon's 16 pixels come after the state image's.
        for (int column : {2, 3}) {
            EXPECT_EQ(screen.Cell(column, 0).ch, U'▀') << column;
            EXPECT_EQ(screen.Cell(column, 0).foreground, c.shown) << column;
        }
        EXPECT_EQ(screen.Cell(4, 0).ch, U'a');
    }
}

} // namespace
