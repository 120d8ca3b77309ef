#include "listctrl/CListViewEx.h"

#include <gtest/gtest.h>

#include <string>

#include "HeadlessList.h"
#include "listctrl/CCheckListCtrl.h"

namespace {

using namespace listctrl_test;

// Shows the fields.
class ProbeListView : public CListViewEx {
public:
    using CFullRowDrawing::m_bClientWidthSel;
    using CFullRowDrawing::m_clrBkgnd;
    using CFullRowDrawing::m_clrTextBk;
    using CFullRowDrawing::m_cxClient;
    using CFullRowDrawing::m_cxStateImageOffset;
};

// A colour no list draws, painted over a piece of a row to see whether the
// row is drawn again.
constexpr COLORREF kSpoiled = RGB(255, 0, 0);
constexpr int kSpoiledX = 20;

DWORD StyleOf(const CWnd& window) { return static_cast<DWORD>(GetWindowLongA(window.m_hWnd, GWL_STYLE)); }

class ListViewExWindow : public ::testing::Test {
protected:
    // The view deletes itself when its window goes with the frame.
    ProbeListView* CreateView(DWORD style = WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS)
    {
        auto* view = new ProbeListView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, style, CRect(0, 0, 640, 384), &m_frame, 1));
        return view;
    }
    void InsertTraceColumns(CListCtrl& list)
    {
        const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
        const int widths[] = {50, 100, 50, 70, 200, 100};
        for (int i = 0; i < 6; ++i)
            list.InsertColumn(i, titles[i], LVCFMT_LEFT, widths[i], i);
    }
    // Rows are 16 pixels high below a 16-pixel header.
    static void SpoilRow(CWnd& view, int row)
    {
        HDC dc = GetDC(view.m_hWnd);
        const RECT piece{kSpoiledX, 16 + 16 * row, kSpoiledX + 20, 32 + 16 * row};
        HBRUSH brush = CreateSolidBrush(kSpoiled);
        FillRect(dc, &piece, brush);
        DeleteObject(brush);
        ReleaseDC(view.m_hWnd, dc);
    }
    void InsertTraceRows(CListCtrl& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string number = std::to_string(i);
            const int row = list.InsertItem(list.GetItemCount(), number.c_str());
            list.SetItemText(row, 1, "bash");
            list.SetItemText(row, 2, "1234");
            list.SetItemText(row, 3, "59");
            list.SetItemText(row, 4, "__x64_sys_a_very_long_function_name_indeed");
            list.SetItemText(row, 5, "12:30:45'123");
        }
    }

    TestFrame m_frame;
};

TEST_F(ListViewExWindow, CreatedByNameWithFullRowDrawingOffAndSystemColours)
{
    CObject* object = CRuntimeClass::CreateObject("CListViewEx");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(CListViewEx)));
    auto* view = static_cast<CListViewEx*>(object);
    EXPECT_FALSE(view->GetFullRowSel());
    delete view;

    ProbeListView probe;
    EXPECT_TRUE(probe.m_bClientWidthSel);
    EXPECT_EQ(probe.m_cxClient, 0);
    EXPECT_EQ(probe.m_cxStateImageOffset, 0);
    EXPECT_EQ(probe.m_clrTextBk, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(probe.m_clrBkgnd, GetSysColor(COLOR_WINDOW));
}

TEST_F(ListViewExWindow, WindowIsAnOwnerDrawnReportWhateverTypeWasAskedAndTracksItsWidth)
{
    ProbeListView* view = CreateView(WS_CHILD | WS_VISIBLE | LVS_SMALLICON);
    EXPECT_TRUE(view->GetFullRowSel());
    EXPECT_EQ(StyleOf(*view) & (LVS_TYPEMASK | LVS_OWNERDRAWFIXED), LVS_REPORT | LVS_OWNERDRAWFIXED);
    EXPECT_EQ(view->m_cxClient, 640);
    view->MoveWindow(0, 0, 500, 300);
    EXPECT_EQ(view->m_cxClient, 500);
}

TEST_F(ListViewExWindow, SwitchingReportsAndRepaintsOnlyRealChanges)
{
    ProbeListView* view = CreateView();
    PumpUntilQuiet();
    RECT update{};

    EXPECT_FALSE(view->EnableFullRowSelect(TRUE)); // created owner-drawn already
    EXPECT_FALSE(GetUpdateRect(view->m_hWnd, &update, FALSE));

    EXPECT_TRUE(view->EnableFullRowSelect(FALSE));
    EXPECT_FALSE(view->GetFullRowSel());
    EXPECT_EQ(StyleOf(*view) & LVS_OWNERDRAWFIXED, 0u);
    EXPECT_FALSE(view->EnableFullRowSelect(FALSE));
    PumpUntilQuiet();

    EXPECT_TRUE(view->EnableFullRowSelect(TRUE));
    EXPECT_NE(StyleOf(*view) & LVS_OWNERDRAWFIXED, 0u);
    ASSERT_TRUE(GetUpdateRect(view->m_hWnd, &update, FALSE));
    EXPECT_EQ(update.right - update.left, 640);
}

TEST_F(ListViewExWindow, FitTextToWidthMeasuresWithTheSurfaceIntoEachClasssOwnBuffer)
{
    ProbeListView* view = CreateView();
    HDC dc = GetDC(view->m_hWnd);
    TEXTMETRICA font{};
    GetTextMetricsA(dc, &font);
    const int w = font.tmAveCharWidth;
    const char* fits = "abcd";
    EXPECT_EQ(CListViewEx::FitTextToWidth(dc, fits, 4 * w + 4, 4), fits);
    // The suffix is measured as "..." and its zero: four characters.
    LPCSTR shortened = CListViewEx::FitTextToWidth(dc, "abcdefghij", 6 * w + 12, 12);
    EXPECT_STREQ(shortened, "ab...");
    LPCSTR other = CCheckListCtrl::FitTextToWidth(dc, "abcdefghij", 7 * w + 12, 12);
    EXPECT_STREQ(other, "abc...");
    EXPECT_NE(other, shortened);
    EXPECT_STREQ(shortened, "ab...");
    ReleaseDC(view->m_hWnd, dc);
}

TEST_F(ListViewExWindow, SwitchingLeavesAnotherWindowsLockInPlace)
{
    ProbeListView* view = CreateView();
    ASSERT_TRUE(LockWindowUpdate(m_frame.m_hWnd));
    EXPECT_TRUE(view->EnableFullRowSelect(FALSE));
    EXPECT_FALSE(LockWindowUpdate(view->m_hWnd)) << "the frame's lock was released";
    LockWindowUpdate(nullptr);
    EXPECT_TRUE(view->EnableFullRowSelect(TRUE));
    EXPECT_TRUE(LockWindowUpdate(m_frame.m_hWnd)) << "the list was left locked";
    LockWindowUpdate(nullptr);
}

TEST_F(ListViewExWindow, TracksTheStateImageWidthAndTheColoursItIsGiven)
{
    ProbeListView* view = CreateView();
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 1);
    ASSERT_NE(images, nullptr);

    view->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    EXPECT_EQ(view->m_cxStateImageOffset, 0);
    view->SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(images));
    EXPECT_EQ(view->m_cxStateImageOffset, 16);
    EXPECT_EQ(view->SendMessage(LVM_GETIMAGELIST, LVSIL_STATE), reinterpret_cast<LRESULT>(images));
    // No list: its width cannot be read. The control's answer, the list
    // it replaces, comes back.
    EXPECT_EQ(view->SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, 0), reinterpret_cast<LRESULT>(images));
    EXPECT_EQ(view->m_cxStateImageOffset, 0);

    view->SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(RGB(1, 2, 3)));
    view->SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(4, 5, 6)));
    EXPECT_EQ(view->m_clrTextBk, RGB(1, 2, 3));
    EXPECT_EQ(view->m_clrBkgnd, RGB(4, 5, 6));
    EXPECT_EQ(view->GetListCtrl().GetTextBkColor(), RGB(1, 2, 3));

    view->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    ImageList_Destroy(images);
}

TEST_F(ListViewExWindow, FocusChangesRepaintTheFocusDependentRowsUnlessFromAChild)
{
    ProbeListView* view = CreateView(WS_CHILD | WS_VISIBLE);
    CListCtrl& list = view->GetListCtrl();
    InsertTraceColumns(list);
    InsertTraceRows(list, 6);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    HWND child =
        CreateWindowExA(0, "SysListView32", "", WS_CHILD, 0, 0, 10, 10, view->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    SetFocus(child);
    PumpUntilQuiet();

    // A row repainted inside the focus change, before any pumping, loses
    // its spoiled cells; the control's own invalidations wait for the next
    // paint. Row r is screen line r + 1, below the header.
    for (int row : {1, 3, 5})
        SpoilRow(*view, row);
    SetFocus(view->m_hWnd); // from the child
    SetFocus(child);        // to the child
    SetFocus(view->m_hWnd);
    for (int row : {1, 3, 5})
        EXPECT_EQ(Screen().cell(ColumnAt(kSpoiledX), row + 1).background, kSpoiled) << "row " << row;

    // The update region is one bounding rectangle, so rows between the
    // selected ones may be repainted too.
    SetFocus(m_frame.m_hWnd);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(Screen().cell(ColumnAt(kSpoiledX), 1 + 1).background, window) << Screen().toStyledString();
    EXPECT_EQ(Screen().cell(ColumnAt(kSpoiledX), 3 + 1).background, window) << Screen().toStyledString();
    EXPECT_EQ(Screen().cell(ColumnAt(kSpoiledX), 5 + 1).background, kSpoiled) << Screen().toStyledString();
}

TEST_F(ListViewExWindow, LosingTheFocusRedrawsTheWholeBarOfASelectedRow)
{
    ProbeListView* view = CreateView(WS_CHILD | WS_VISIBLE);
    CListCtrl& list = view->GetListCtrl();
    InsertTraceColumns(list);
    InsertTraceRows(list, 4);
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    view->SetFocus();
    PumpUntilQuiet();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    ASSERT_EQ(Screen().cell(ColumnAt(604), 2).background, highlight);

    // The row's invalidation ends at the last column (570 px); the repaint
    // is widened to the client edge, so no stale piece of bar is left.
    m_frame.SetFocus();
    PumpUntilQuiet();
    EXPECT_EQ(Screen().cell(ColumnAt(20), 2).background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Screen().cell(ColumnAt(604), 2).background, GetSysColor(COLOR_WINDOW)) << Screen().toStyledString();
}

TEST_F(ListViewExWindow, APartialRepaintIsWidenedToTheClientEdge)
{
    ProbeListView* view = CreateView();
    CListCtrl& list = view->GetListCtrl();
    InsertTraceColumns(list);
    InsertTraceRows(list, 4);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    PumpUntilQuiet();

    // Spoil the bar right of the last column, then repaint a piece of the
    // row well inside the columns.
    HDC dc = GetDC(view->m_hWnd);
    const RECT spoiled{576, 32, 632, 48};
    HBRUSH brush = CreateSolidBrush(kSpoiled);
    FillRect(dc, &spoiled, brush);
    DeleteObject(brush);
    ReleaseDC(view->m_hWnd, dc);
    ASSERT_EQ(Screen().cell(ColumnAt(604), 2).background, kSpoiled);

    const RECT piece{100, 32, 300, 48};
    InvalidateRect(view->m_hWnd, &piece, FALSE);
    PumpUntilQuiet();
    EXPECT_EQ(Screen().cell(ColumnAt(604), 2).background, GetSysColor(COLOR_HIGHLIGHT)) << Screen().toStyledString();
}

TEST_F(ListViewExWindow, TraceListShowsABarToTheClientEdgeShortenedTextsAndScrolls)
{
    ProbeListView* view = CreateView();
    CListCtrl& list = view->GetListCtrl();
    InsertTraceColumns(list);
    InsertTraceRows(list, 5000);
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    view->SetFocus();
    PumpUntilQuiet();

    // Row 2 is the fourth screen line: the header, then rows 0 and 1.
    const int line = 3;
    const std::string text = Screen().toString();
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("__x64_sys_a_very_long_function_na...    12:30:45'123"), std::string::npos)
        << "a name too long for its column shortened, the time whole";
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(Screen().cell(ColumnAt(20), line).background, highlight);  // inside the first column
    EXPECT_EQ(Screen().cell(ColumnAt(604), line).background, highlight); // past the last column (570 px)
    EXPECT_EQ(Screen().cell(ColumnAt(630), line).background, highlight); // the client edge, left of the scroll bar
    EXPECT_NE(Screen().cell(ColumnAt(604), line + 1).background, highlight);

    list.EnsureVisible(4000, FALSE);
    PumpUntilQuiet();
    const std::string scrolled = Screen().toString();
    EXPECT_NE(scrolled.find("4000"), std::string::npos) << scrolled;
    EXPECT_EQ(scrolled.find("\n2 "), std::string::npos) << scrolled;

    // Selecting a row repaints only that row's columns; the widened repaint
    // carries its bar on to the client edge.
    const int top = list.GetTopIndex();
    list.SetItemState(top + 4, LVIS_SELECTED, LVIS_SELECTED);
    PumpUntilQuiet();
    EXPECT_EQ(Screen().cell(ColumnAt(20), 1 + 4).background, highlight);
    EXPECT_EQ(Screen().cell(ColumnAt(604), 1 + 4).background, highlight) << Screen().toStyledString();
}

} // namespace
