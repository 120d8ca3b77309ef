#include "listctrl/RowPainter.h"

#include <gtest/gtest.h>

#include <array>

#include "FakeList.h"

namespace {

using Lines = std::vector<std::string>;

constexpr UINT kFocused = 0x0001;
constexpr UINT kSelected = 0x0002;
constexpr UINT kCut = 0x0004;
constexpr DWORD kOwnerDrawnReport = 0x0401;

// The trace view's six columns.
FakeList TraceList()
{
    FakeList list;
    list.columns = {{0, 50}, {0, 100}, {0, 50}, {0, 70}, {0, 200}, {0, 100}};
    list.rows = {{{"0", "init", "1", "7", "NtClose", "1:2.3'  4"}},
                 {{"1", "bash", "1234", "59", "__x64_sys_a_very_long_function_name", "12:30:45'123"}}};
    return list;
}

RowPaintSettings Settings(bool focus, int cxClient)
{
    RowPaintSettings s;
    s.listHasFocus = focus;
    s.style = kOwnerDrawnReport;
    s.cxClient = cxClient;
    s.clrTextBk = 0xEEEEEE;
    s.clrBkgnd = 0xDDDDDD;
    s.clrHighlight = 0x112233;
    s.clrHighlightText = 0xFFFFFF;
    return s;
}

Lines Paint(FakeList& list, int row, const RowPaintSettings& settings)
{
    static std::array<char, kItemTextSize> itemText;
    static std::array<char, kShortTextSize> shortText;
    RecordingCanvas canvas;
    const RECT rcItem = list.GetRowRect(row, LVIR_BOUNDS);
    PaintFullRow(row, rcItem, settings, list, canvas, {itemText, shortText});
    return canvas.drawn;
}

TEST(PaintFullRow, SelectedFocusedRowIsOneBarToTheClientEdgeWithShortenedTexts)
{
    FakeList list = TraceList();
    list.rows[1].state = kSelected | kFocused;
    EXPECT_EQ(Paint(list, 1, Settings(true, 800)), (Lines{
                                                       "text colour ffffff",
                                                       "back colour 112233",
                                                       "fill 16,16,800,32 112233",
                                                       "text \"1\" 18,16,48,32 0924",
                                                       "text \"bash\" 56,16,144,32 0924",
                                                       "text \"1234\" 156,16,194,32 0924",
                                                       "text \"59\" 206,16,264,32 0924",
                                                       "text \"__x64_sys_a_very_lo...\" 276,16,464,32 0924",
                                                       "text \"12:30:4...\" 476,16,564,32 0924",
                                                       "focus 16,16,800,32",
                                                       "text colour 000000",
                                                       "back colour ffffff",
                                                   }));
}

TEST(PaintFullRow, BarExtentAndColoursFollowSelectionFocusAndClientWidth)
{
    struct {
        const char* what;
        UINT state;
        DWORD style;
        bool focus;
        int cxClient;
        const char* fill;
        bool focusRect;
    } const cases[] = {
        {"unselected", 0, kOwnerDrawnReport, true, 800, "fill 16,0,800,16 eeeeee", false},
        {"columns wider than the client", kSelected, kOwnerDrawnReport, true, 400, "fill 16,0,570,16 112233", false},
        {"before the first size message", kSelected, kOwnerDrawnReport, true, 0, "fill 16,0,570,16 112233", false},
        {"selected without focus", kSelected | kFocused, kOwnerDrawnReport, false, 800, "fill 16,0,800,16 eeeeee",
         false},
        {"selected without focus, shown always", kSelected | kFocused, kOwnerDrawnReport | 0x0008, false, 800,
         "fill 16,0,800,16 112233", false},
        {"focused, not selected", kFocused, kOwnerDrawnReport, true, 800, "fill 16,0,800,16 eeeeee", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeList list = TraceList();
        list.rows[0].state = c.state;
        RowPaintSettings settings = Settings(c.focus, c.cxClient);
        settings.style = c.style;
        const Lines drawn = Paint(list, 0, settings);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.fill), drawn.end());
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](auto& l) { return l.starts_with("focus"); }),
                  c.focusRect ? 1 : 0);
        const bool colours = std::string(c.fill).ends_with("112233");
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](auto& l) { return l.find("colour") != l.npos; }),
                  colours ? 4 : 0);
    }
}

TEST(PaintFullRow, ShortenedTextIsLeftAlignedWhateverTheColumnSays)
{
    FakeList list;
    list.columns = {{0, 50}, {1, 60}, {2, 60}, {1, 60}, {2, 60}};
    list.rows = {{{"12345678", "fits", "fits", "much too long", "much too long"}}};
    list.columns[0].format = 1; // column 0 is left-aligned all the same
    EXPECT_EQ(Paint(list, 0, Settings(false, 0)), (Lines{
                                                       "fill 16,0,290,16 eeeeee",
                                                       "text \"1...\" 18,0,48,16 0924",
                                                       "text \"fits\" 56,0,104,16 0926",
                                                       "text \"fits\" 116,0,164,16 0925",
                                                       "text \"mu...\" 176,0,224,16 0924",
                                                       "text \"mu...\" 236,0,284,16 0924",
                                                   }));
}

TEST(PaintFullRow, EmptyCellDrawsNothingAndTheNextCellKeepsItsPlace)
{
    FakeList list;
    list.columns = {{0, 50}, {0, 100}, {0, 50}};
    list.rows = {{{"", "", "7"}}};
    EXPECT_EQ(Paint(list, 0, Settings(false, 0)), (Lines{
                                                       "fill 16,0,200,16 eeeeee",
                                                       "text \"\" 18,0,48,16 0924",
                                                       "text \"7\" 156,0,194,16 0924",
                                                   }));
}

TEST(PaintFullRow, StateImageKIsDrawnAsKMinusOneAndItsOffsetMovesEveryCell)
{
    FakeList list;
    list.columns = {{0, 100}, {0, 50}};
    list.rows = {{{"a", "b"}, 0, 0x2000}, {{"a", "b"}, 0, 0x0000}};
    list.stateImages = true;
    RowPaintSettings settings = Settings(false, 0);
    settings.cxStateImageOffset = 16;
    EXPECT_EQ(Paint(list, 0, settings), (Lines{
                                            "fill 32,0,150,16 eeeeee",
                                            "state image 1 at 0,0",
                                            "text \"a\" 34,0,82,16 0924",
                                            "text \"b\" 90,0,128,16 0924",
                                        }));
    const Lines noBox = Paint(list, 1, settings);
    EXPECT_EQ(noBox.size(), 3u);

    list.stateImages = false; // a state index without a state list draws nothing
    EXPECT_EQ(Paint(list, 0, settings).size(), 3u);
}

TEST(PaintFullRow, SmallIconBlendsWithHighlightWhenSelectedAndWithBackgroundWhenCut)
{
    struct {
        const char* what;
        UINT state;
        const char* icon;
    } const cases[] = {
        {"plain", 0x0000, "small image 3 at 16,0 bk dddddd fg dddddd style 0001"},
        {"selected", kSelected, "small image 3 at 16,0 bk dddddd fg 112233 style 0005"},
        {"cut", kCut, "small image 3 at 16,0 bk dddddd fg dddddd style 0005"},
        {"cut and selected", kCut | kSelected, "small image 3 at 16,0 bk dddddd fg dddddd style 0005"},
        {"overlay 2", 0x0200, "small image 3 at 16,0 bk dddddd fg dddddd style 0201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeList list;
        list.columns = {{0, 100}};
        list.rows = {{{"a"}, 3, c.state}};
        list.smallImages = true;
        list.stateImages = true;
        const Lines drawn = Paint(list, 0, Settings(true, 0));
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.icon), drawn.end());
    }
}

} // namespace
