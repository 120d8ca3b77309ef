/*
 * Drives a report-mode list view by window messages and by events given to the display, then
 * checks its answers, its scroll position, what its parent was told and the cells it painted.
 * Create must run first in a test, since the fixture has no window before it, and TearDown removes
 * whatever is left. Expected numbers rest on one geometry: a 16-pixel header, 16-pixel rows and
 * six columns 50, 100, 50, 70, 200 and 100 pixels wide, 570 in total. Draw requests and
 * notifications gather in the log behind TheParentLog(), which some tests empty midway so that
 * later entries stand alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "platform/display/Display.h"
#include "platform/user32/scrolling.h"
#include "tests/comctl32/ListViewWindow.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

using zx::test::AppendRow;
using zx::test::TheParentLog;

// The columns end at 570, so a strip is left on the right where a click meets a row's height but
// no column. It also leaves room for the vertical scroll bar without making a horizontal one
// necessary.
constexpr int kWidth = 640;
// 16 + 320 + 8 = 344 pixels. The half row keeps two counts apart: a page is 20 rows, yet 21 rows
// have something to paint.
constexpr int kHeight = 16 + 20 * 16 + 8; // header, 20 whole rows, half a row

class ListViewWindow : public ::testing::Test {
protected:
    // Builds the recording parent first, because the list is its child and reports to it. The
    // child id 7 comes back as CtlID in the owner-draw test. The function returns void since
    // ASSERT_NE leaves it with a plain return. A test that loops over styles may call it again
    // once the previous parent is destroyed.
    void Create(DWORD extraStyle)
    {
        m_parent = zx::test::CreateRecordingParent(kWidth, kHeight);
        m_list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | extraStyle, 0, 0, kWidth,
                                 kHeight, m_parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        ASSERT_NE(m_list, nullptr);
        zx::test::InsertTraceColumns(m_list);
    }
    void TearDown() override
    {
        // Some tests destroy the parent themselves at the end of their loops, so the handle may
        // already be dead here. Destroying the parent takes the child list with it.
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }
    // SendMessage returns after the window procedure has handled the message, so on the owning
    // thread the very next line can check the effect without pumping.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(m_list, message, wParam, lParam);
    }
    // Reads a cell through a buffer of the given capacity, which counts the terminator: 255 yields
    // at most 254 characters. A missing row or column copies nothing and so gives an empty string.
    std::string Text(int row, int sub, int capacity = 260)
    {
        std::string buffer(static_cast<size_t>(capacity), '\0');
        LVITEMA item{};
        item.iSubItem = sub;
        item.pszText = buffer.data();
        item.cchTextMax = capacity;
        LRESULT copied = Send(LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        // The message returns the number of characters copied, without the terminator. Cutting the
        // string to it drops the zero bytes that would otherwise make comparisons with a literal
        // fail.
        buffer.resize(static_cast<size_t>(copied));
        return buffer;
    }
    // Coordinates are relative to the list's client area. The modifier keys go into both messages,
    // but MK_LBUTTON only into the press, because the flags describe the buttons still down after
    // the event.
    void Click(int x, int y, WPARAM keys = 0)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        Send(WM_LBUTTONUP, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    // Collects selected rows in ascending order. Starting from -1 includes row 0 in the search;
    // afterwards each search begins behind the row just found, until -1 reports that no more
    // follow.
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        for (int i = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
             i = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
            rows.push_back(i);
        return rows;
    }
    // Labels each row with its position in this call, so on an empty list the label equals the
    // index and still identifies the row after others are deleted or scrolled away.
    void AddRows(int n)
    {
        for (int i = 0; i < n; ++i)
            AppendRow(m_list, {std::to_string(i), "a.exe", "4", "7", "NtClose", "1:2.3'  4"});
    }
    // The middle of a row's height, where row counts from the first one on screen, not from item
    // 0. RowY(2) is 16 + 32 + 8 = 56; with item 80 at the top, that point lies on item 82.
    int RowY(int row) { return 16 + row * 16 + 8; }
    // The list's scroll bar at y pixels from its top, on the screen.
    POINT OnBar(int y)
    {
        RECT window{};
        GetWindowRect(m_list, &window);
        // The right edge of a window rectangle is exclusive, so right - 1 is the last pixel column
        // inside the window, and that belongs to the bar.
        return {window.right - 1, window.top + y};
    }
    // Hands the list the non-client press directly instead of going through the display.
    // Non-client mouse messages carry screen coordinates, hence OnBar rather than client
    // positions.
    void PressOnBar(int y)
    {
        POINT at = OnBar(y);
        Send(WM_NCLBUTTONDOWN, static_cast<WPARAM>(7 /* the vertical bar */),
             MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
    // Presses on the thumb at `from`, moves to `to` and lets go there, all
    // from the display; the bar holds the mouse until the release.
    void DragThumb(int from, int to)
    {
        auto& display = zx::display::CurrentDisplay();
        using zx::display::MouseAction;
        // The three events are delivered before the pump runs, so the move and the release are
        // already waiting when the press gets handled. The x position stays on the bar throughout.
        for (auto [action, y] :
             {std::pair{MouseAction::Press, from}, {MouseAction::Move, to}, {MouseAction::Release, to}}) {
            POINT at = OnBar(y);
            display.deliver(zx::display::Mouse(action, zx::display::MouseButton::Left, at.x, at.y));
        }
        zx::test::PumpUntilQuiet();
    }

    HWND m_parent = nullptr;
    HWND m_list = nullptr;
};

// Walks the item and column messages through good and bad input. Bad rows, columns and null
// pointers must be refused through the return value: -1 from an insertion, FALSE from the others.
TEST_F(ListViewWindow, ItemsColumnsAndTextsThroughMessages)
{
    Create(0);
    AddRows(3);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 3);
    EXPECT_EQ(Text(2, 0), "2");
    EXPECT_EQ(Text(2, 4), "NtClose");
    EXPECT_EQ(Text(2, 9), "") << "a sub-item without a column is empty";
    EXPECT_EQ(Text(7, 0), "") << "no such row";

    std::string longCell(300, 'y');
    LVITEMA cell{};
    cell.iSubItem = 4;
    cell.pszText = longCell.data();
    EXPECT_TRUE(Send(LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&cell)));
    EXPECT_EQ(Text(1, 4, 255), std::string(254, 'y')) << "a 255-character buffer takes 254 and the terminator";

    LVCOLUMNA column{};
    // The mask selects which fields the call fills in, so no text buffer is needed while LVCF_TEXT
    // is absent.
    column.mask = LVCF_FMT | LVCF_WIDTH;
    EXPECT_TRUE(Send(LVM_GETCOLUMNA, 5, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(column.cx, 100);
    EXPECT_FALSE(Send(LVM_GETCOLUMNA, 6, reinterpret_cast<LPARAM>(&column))) << "column 6 does not exist";
    char heading[8] = {};
    LVCOLUMNA named{};
    named.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    named.pszText = heading;
    // Eight bytes hold seven characters and the terminator, which is why "Function" comes back as
    // "Functio".
    named.cchTextMax = sizeof heading;
    EXPECT_TRUE(Send(LVM_GETCOLUMNA, 4, reinterpret_cast<LPARAM>(&named)));
    EXPECT_EQ(std::string(heading), "Functio") << "cut to the buffer";
    EXPECT_EQ(named.cx, 200);
    EXPECT_EQ(named.iSubItem, 4);

    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = 5;
    item.iSubItem = 1; // sub-items cannot be inserted
    EXPECT_EQ(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), -1);
    EXPECT_EQ(Send(LVM_INSERTITEMA, 0, 0), -1);
    EXPECT_FALSE(Send(LVM_SETITEMA, 0, 0));

    EXPECT_TRUE(Send(LVM_DELETEITEM, 0));
    // Deleting row 0 moves the others up by one, so the row labelled "1" now answers at index 0.
    EXPECT_EQ(Text(0, 0), "1");
    EXPECT_TRUE(Send(LVM_DELETEALLITEMS));
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
}

// Each list answers its queries from its own rows, however the queries to
// two lists interleave, and a list gone answers none.
TEST_F(ListViewWindow, QueriesToTwoListsInTurnAnswerEachFromItsOwnRows)
{
    Create(0);
    AddRows(3);
    HWND other = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, kWidth, kHeight, m_parent,
                                 reinterpret_cast<HMENU>(8), nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    zx::test::InsertTraceColumns(other);
    zx::test::AppendRow(other, {"70", "b.exe", "5", "8", "NtOpenFile", "2:3.4'  5"});
    // Takes the window as an argument, unlike Text, so that calls can alternate between the two
    // lists. The zeroed buffer reads as an empty string if the query writes nothing.
    const auto textOf = [](HWND list, int row, int sub) {
        char text[32] = {};
        LVITEMA item{};
        item.iSubItem = sub;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return std::string(text);
    };
    for (int sub = 0; sub < 6; ++sub) {
        EXPECT_EQ(textOf(m_list, 0, sub),
                  (std::vector<std::string>{"0", "a.exe", "4", "7", "NtClose", "1:2.3'  4"}[sub]));
        EXPECT_EQ(textOf(other, 0, sub),
                  (std::vector<std::string>{"70", "b.exe", "5", "8", "NtOpenFile", "2:3.4'  5"}[sub]));
    }
    EXPECT_EQ(SendMessageA(other, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 3);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    EXPECT_TRUE(SendMessageA(other, LVM_GETCOLUMNA, 5, reinterpret_cast<LPARAM>(&column)));
    DestroyWindow(other);
    // The handle no longer names a window, so SendMessage itself returns 0. The first list must
    // still count its three rows afterwards.
    EXPECT_EQ(SendMessageA(other, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_FALSE(SendMessageA(other, LVM_GETCOLUMNA, 5, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 3);
}

// The style overrides the requested index: all three insertions ask for position 0 and end up
// ordered by text. "System" comes last, so case is ignored; by byte value its capital S would put
// it first.
TEST_F(ListViewWindow, SortStyleOrdersInsertionsAndSortItemsUsesItemData)
{
    Create(LVS_SORTASCENDING);
    for (const char* name : {"smss.exe", "csrss.exe", "System"}) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.pszText = const_cast<char*>(name);
        // The item data is the length of the name: 8, 9 and 6. LVM_SORTITEMS passes these values
        // to the callback, so sorting by them gives System, smss.exe, csrss.exe, a different order
        // from the alphabetical one.
        item.lParam = static_cast<LPARAM>(std::string_view(name).size());
        Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(Text(0, 0), "csrss.exe");
    EXPECT_EQ(Text(2, 0), "System");
    auto byLength = [](LPARAM a, LPARAM b, LPARAM) -> int { return static_cast<int>(a - b); };
    // The cast to PFNLVCOMPARE turns the captureless lambda into a function pointer, which is what
    // can then travel in an LPARAM.
    EXPECT_TRUE(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(static_cast<PFNLVCOMPARE>(byLength))));
    EXPECT_EQ(Text(0, 0), "System");
}

TEST_F(ListViewWindow, RectanglesCountPerPageAndEnsureVisible)
{
    Create(0);
    AddRows(100);
    // Counts whole rows: 344 - 16 leaves 328 pixels, which is 20 rows of 16 and a half row that
    // does not count.
    EXPECT_EQ(Send(LVM_GETCOUNTPERPAGE), 20);
    RECT r{};
    // The left field is input as well as output: it names the wanted part and is then overwritten
    // by the rectangle. It has to be set again before another request, as below.
    r.left = LVIR_BOUNDS;
    ASSERT_TRUE(Send(LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.top, 16 + 3 * 16);
    EXPECT_EQ(r.right, 570);
    r.left = LVIR_LABEL;
    Send(LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right, 50);
    r.left = LVIR_BOUNDS;
    EXPECT_FALSE(Send(LVM_GETITEMRECT, 100, reinterpret_cast<LPARAM>(&r)));

    // With row 0 on top, row 20 is the half-visible one. FALSE demands the whole row, so the list
    // scrolls by just one row.
    EXPECT_TRUE(Send(LVM_ENSUREVISIBLE, 20, FALSE));
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 1);
    EXPECT_TRUE(Send(LVM_ENSUREVISIBLE, 21, TRUE));
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 1) << "row 21 is half visible, which is enough";
    // The last row ends up at the bottom of a 20-row page: 99 - 19 = 80.
    EXPECT_TRUE(Send(LVM_ENSUREVISIBLE, 99, FALSE));
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 80);
    r.left = LVIR_BOUNDS;
    Send(LVM_GETITEMRECT, 80, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 16);

    LVHITTESTINFO hit{};
    hit.pt = {10, RowY(2)};
    EXPECT_EQ(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 82);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
    EXPECT_FALSE(Send(LVM_ENSUREVISIBLE, 100, FALSE));
}

// With 1000 rows in the list, a paint may ask only for items 0 to 20, and must ask for each of
// them at least once. Item 20 is included although just half of it shows.
TEST_F(ListViewWindow, OwnerDrawnRowsAreRequestedFromTheParentForVisibleRowsOnly)
{
    Create(LVS_OWNERDRAWFIXED);
    AddRows(1000);
    UpdateWindow(m_list);
    auto& draws = TheParentLog().draws;
    ASSERT_FALSE(draws.empty());
    std::vector<bool> seen(21, false);
    for (const DRAWITEMSTRUCT& d : draws) {
        ASSERT_LT(d.itemID, 21u) << "only the rows on screen are drawn";
        seen[d.itemID] = true;
        EXPECT_EQ(d.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(d.CtlID, 7u);
        EXPECT_EQ(d.hwndItem, m_list);
        EXPECT_EQ(d.rcItem.top, static_cast<LONG>(16 + d.itemID * 16));
        EXPECT_EQ(d.rcItem.right, 570);
    }
    for (bool s : seen)
        EXPECT_TRUE(s);

    LVHITTESTINFO hit{};
    // x = 400 lies in the fifth column, which spans 270 to 470, well away from the label. The hit
    // still counts because an owner-drawn item is one area.
    hit.pt = {400, RowY(1)};
    EXPECT_EQ(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEM) << "owner-drawn rows report the whole item";
}

// Each click builds on the selection left by the one before, so the order of the steps matters.
// Shift replaces the selection with a range from the anchor; Ctrl flips one row and moves the
// anchor there, even when it deselects.
TEST_F(ListViewWindow, MouseSelectsSingleRangesAndToggles)
{
    Create(LVS_SHOWSELALWAYS);
    AddRows(30);
    Click(10, RowY(2));
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
    Click(10, RowY(5), MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
    Click(10, RowY(3), MK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 5}));
    Click(10, RowY(8), MK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 5, 8}));
    // The anchor is row 8 from the Ctrl click, so the range runs upwards to 6 and the earlier rows
    // 2, 4 and 5 drop out.
    Click(10, RowY(6), MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<int>{6, 7, 8})) << "a range runs from the last plain or Ctrl click";
    Click(10, RowY(1));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    // x = 600 is past the last column's edge at 570, though still at the height of row 1.
    Click(600, RowY(1));
    EXPECT_EQ(Selected(), (std::vector<int>{})) << "a click beside the columns clears the selection";
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);

    // Other notifications are logged too, so the loop looks for at least one that reports row 1
    // becoming selected.
    bool sawChange = false;
    for (const NMLISTVIEW& n : TheParentLog().notifications)
        sawChange |= n.hdr.code == LVN_ITEMCHANGED && n.iItem == 1 && (n.uNewState & LVIS_SELECTED);
    EXPECT_TRUE(sawChange);
}

TEST_F(ListViewWindow, KeyboardMovesFocusAndSelectionAndScrolls)
{
    Create(0);
    AddRows(100);
    SetFocus(m_list);
    // The steps run in sequence from an unscrolled list. Page Down goes from row 1 to 1 + 20 = 21
    // and scrolls just enough to show it whole, 21 - 19 = 2. Page Up from 99 reaches 79, above the
    // top row 80, so 79 becomes the top. Up on row 0 changes nothing.
    struct Step {
        int key;
        int focused;
        int top;
    } steps[] = {
        {VK_UP, 0, 0},    {VK_DOWN, 1, 0},    {VK_NEXT, 21, 2}, {VK_UP, 20, 2},
        {VK_END, 99, 80}, {VK_PRIOR, 79, 79}, {VK_HOME, 0, 0},  {VK_UP, 0, 0},
    };
    for (const Step& s : steps) {
        Send(WM_KEYDOWN, static_cast<WPARAM>(s.key), 0);
        EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), s.focused) << s.key;
        EXPECT_EQ(Selected(), (std::vector<int>{s.focused})) << s.key;
        EXPECT_EQ(Send(LVM_GETTOPINDEX), s.top) << s.key;
    }
}

TEST_F(ListViewWindow, GettingTheFocusShowsTheTopVisibleRowAsFocusedWithoutSelectingIt)
{
    Create(0);
    SetFocus(m_list);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1) << "an empty list has no row to focus";
    // Focus has to leave the list first; otherwise the later SetFocus would change nothing and the
    // list would not be told of gaining it.
    SetFocus(m_parent);

    AddRows(40);
    // The distance is in pixels, so five rows are 5 * 16 = 80.
    Send(LVM_SCROLL, 0, 5 * 16);
    SetFocus(m_list);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 5);
    EXPECT_TRUE(Selected().empty());
    UpdateWindow(m_list);
    // Row 5 stands first below the header; its label is underlined, as the
    // cell screen shows a focus rectangle.
    const auto& screen = zx::display::CurrentDisplay().screen();
    EXPECT_TRUE(screen.cell(2, 1).attributes & zx::display::kAttrUnderline);
    EXPECT_FALSE(screen.cell(2, 2).attributes & zx::display::kAttrUnderline);

    // Moves the focus from row 5 to row 6 while 5 stays on top. Coming back to 6 therefore shows
    // that the focused row was kept and not chosen afresh from the top.
    Send(WM_KEYDOWN, VK_DOWN, 0);
    SetFocus(m_parent);
    SetFocus(m_list);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 6) << "a focused row keeps the focus";
}

TEST_F(ListViewWindow, TypingTheSameLetterStepsThroughTheRowsStartingWithIt)
{
    Create(0);
    for (const char* name : {"csrss.exe", "smss.exe", "System", "services.exe", "explorer.exe"})
        AppendRow(m_list, {name});
    // A repeated letter moves to the next match after the current row, in either case, and wraps
    // round: from services.exe at 3 back to smss.exe at 1. A space matches no label here and
    // leaves the selection alone.
    struct Step {
        char ch;
        int selected;
    } steps[] = {{'s', 1}, {'S', 2}, {'s', 3}, {'s', 1}, {' ', 1}};
    for (const Step& s : steps) {
        Send(WM_CHAR, static_cast<WPARAM>(s.ch), 0);
        EXPECT_EQ(Selected(), (std::vector<int>{s.selected})) << s.ch;
    }
}

// Letters typed together find the row whose label starts with all of them,
// far below the page, show it and tell the parent.
TEST_F(ListViewWindow, TypingTheFirstLettersSelectsAndShowsTheRowAndTellsTheParent)
{
    Create(0);
    for (int i = 0; i < 60; ++i)
        AppendRow(m_list, {"sshd-" + std::to_string(i)});
    AppendRow(m_list, {"zsh"});
    AppendRow(m_list, {"zavexgui"});
    AppendRow(m_list, {"zsh"});
    SetFocus(m_list);
    // Empties the log after the rows are in place, so that what is found below was caused by
    // typing.
    TheParentLog() = {};
    // The first "z" fits "zsh" at row 60 as well; the second letter is what singles out row 61.
    // The search has to keep the letters between messages to get there.
    for (char ch : std::string("zav"))
        Send(WM_CHAR, static_cast<WPARAM>(ch), 0);
    EXPECT_EQ(Selected(), (std::vector<int>{61}));
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 61);
    const int top = static_cast<int>(Send(LVM_GETTOPINDEX));
    EXPECT_TRUE(top <= 61 && 61 < top + Send(LVM_GETCOUNTPERPAGE)) << "top " << top;
    bool toldSelected = false;
    for (const NMLISTVIEW& n : TheParentLog().notifications)
        toldSelected |= n.hdr.code == LVN_ITEMCHANGED && n.iItem == 61 && (n.uNewState & LVIS_SELECTED);
    EXPECT_TRUE(toldSelected);
}

TEST_F(ListViewWindow, ShiftAndCtrlKeysFromTheDisplayExtendAndToggle)
{
    Create(0);
    AddRows(10);
    SetFocus(m_list);
    // Goes through the display because WM_KEYDOWN does not carry the state of Shift and Ctrl; the
    // list has to read it from the keyboard. The queue is drained after each key, with
    // TranslateMessage producing the characters, so the result can be checked at once.
    auto key = [](int virtualKey, bool shift, bool control, char character = 0) {
        zx::display::CurrentDisplay().deliverKeyPress({virtualKey, character, {.shift = shift, .control = control}});
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    key(VK_HOME, false, false);
    key(VK_DOWN, true, false);
    key(VK_DOWN, true, false);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    // Row 2 has the focus after the Shift range, so two Ctrl+Down presses take it to 4 without
    // touching the selection. Ctrl+Space then toggles row 4.
    key(VK_DOWN, false, true);
    key(VK_DOWN, false, true);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 4) << "Ctrl moves the focus only";
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    key(VK_SPACE, false, true, ' ');
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 4}));
    key(VK_END, true, false);
    EXPECT_EQ(Selected(), (std::vector<int>{4, 5, 6, 7, 8, 9})) << "Shift ranges from the anchor set by Ctrl+Space";
}

// These messages go to the list itself, not to its header window. The new width is the old one
// plus the distance dragged: 50 + (82 - 50) = 82.
TEST_F(ListViewWindow, HeaderBorderDragResizesTheColumn)
{
    Create(0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 5));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(82, 5));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(82, 5));
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 82);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(200, 5));
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 82) << "the drag ended with the release";
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(182, 5)); // column 1 now ends at 82 + 100
    // A negative x is packed into 16 bits and must be read back as signed. Taken as unsigned, -400
    // would be 65136 and the column would grow instead of shrinking to 0.
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-400, 5));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(-400, 5));
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 0) << "a width never goes below 0";
    LVCOLUMNA huge{};
    huge.mask = LVCF_WIDTH;
    // The largest 32-bit int, given to two columns: adding the two without a bound would overflow.
    // Both setting and inserting have to apply the limit.
    huge.cx = 0x7FFFFFFF;
    Send(LVM_SETCOLUMNA, 2, reinterpret_cast<LPARAM>(&huge));
    Send(LVM_INSERTCOLUMNA, 6, reinterpret_cast<LPARAM>(&huge));
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 2), 1 << 20) << "widths are bounded, so their sum cannot overflow";
    AddRows(1);
    LVHITTESTINFO hit{};
    // Column 0 ends at 82 and column 1 has no width, so column 2 starts at 82 and, with its huge
    // width, covers x = 600. y = 20 lies in the first row.
    hit.pt = {600, 20};
    EXPECT_EQ(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.iSubItem, 2);
}

TEST_F(ListViewWindow, HeaderIsAChildKeptInStepWithTheColumns)
{
    Create(0);
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(GetParent(header), m_list);
    char name[32] = {};
    GetClassNameA(header, name, sizeof name);
    EXPECT_STREQ(name, WC_HEADERA);
    // Reads one header item as title, width and format. A refused request shows as width -1; the
    // text alone would not reveal it, as the static buffer may still hold the title from the call
    // before.
    auto item = [&](int index) {
        static char text[64];
        HDITEMA it{};
        it.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        it.pszText = text;
        it.cchTextMax = sizeof text;
        // Preset to a value that none of the expected formats equals, so a format that was not
        // filled in fails the comparison.
        it.fmt = -1;
        if (!SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)))
            it.cxy = -1;
        return std::tuple{std::string(text), it.cxy, it.fmt};
    };
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 6);
    EXPECT_EQ(item(1), std::tuple(std::string("Image Name"), 100, HDF_LEFT));
    EXPECT_EQ(item(5), std::tuple(std::string("Time"), 100, HDF_LEFT));

    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    column.fmt = LVCFMT_RIGHT;
    column.pszText = const_cast<char*>("Pid");
    column.cx = 64;
    Send(LVM_SETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(item(2), std::tuple(std::string("Pid"), 64, HDF_RIGHT)) << "set";
    Send(LVM_SETCOLUMNWIDTH, 4, MAKELPARAM(150, 0));
    EXPECT_EQ(std::get<1>(item(4)), 150) << "width set";
    column.pszText = const_cast<char*>("New");
    // Uses the same right-aligned format as "Pid", but position 0 stays left-aligned. The
    // insertion shifts "Pid" from 2 to 3, and deleting column 0 afterwards moves everything back.
    EXPECT_EQ(Send(LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)), 0);
    EXPECT_EQ(item(0), std::tuple(std::string("New"), 64, HDF_LEFT)) << "the first title keeps left, as its labels";
    EXPECT_EQ(item(3), std::tuple(std::string("Pid"), 64, HDF_RIGHT)) << "the others moved along";
    EXPECT_TRUE(Send(LVM_DELETECOLUMN, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 6);
    EXPECT_EQ(item(0), std::tuple(std::string("#"), 50, HDF_LEFT));

    // Along the list's top, moved left with the columns when they scroll sideways.
    auto place = [&] {
        RECT r{};
        GetWindowRect(header, &r);
        MapWindowPoints(nullptr, m_list, reinterpret_cast<POINT*>(&r), 2);
        return std::tuple{r.left, r.top, r.right, r.bottom};
    };
    EXPECT_EQ(place(), std::tuple(0, 0, kWidth, 16));
    Send(LVM_SETCOLUMNWIDTH, 5, MAKELPARAM(250, 0)); // the columns now end at 684
    Send(LVM_SCROLL, 24, 0);
    // The header starts 24 pixels further left but still ends at the client's right edge, so it
    // grows to 664 pixels and leaves no gap.
    EXPECT_EQ(place(), std::tuple(-24, 0, kWidth, 16));
    RECT second{};
    SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(std::tuple(second.left, second.right), std::tuple(50, 150)) << "items in the header's own coordinates";
}

// The pointer's presses land on the header, a window of its own; the list
// turns them into column widths and its own notifications.
TEST_F(ListViewWindow, PointerDragsAHeaderDividerAndClicksAColumn)
{
    Create(0);
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    auto& display = zx::display::CurrentDisplay();
    // Positions are given in the list's client area and converted, because the display works in
    // screen coordinates. Pumping after each event lets the test look at the state in the middle
    // of a drag.
    auto mouse = [&](zx::display::MouseAction action, int x, int y) {
        POINT at{x, y};
        ClientToScreen(m_list, &at);
        display.deliver(zx::display::Mouse(action, zx::display::MouseButton::Left, at.x, at.y));
        zx::test::PumpUntilQuiet();
    };
    using zx::display::MouseAction;
    mouse(MouseAction::Press, 150, 5); // the divider after "Image Name"
    EXPECT_EQ(GetCapture(), header);
    EXPECT_EQ(GetFocus(), m_list) << "a press on the header focuses the list";
    mouse(MouseAction::Move, 190, 5);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 140) << "the rows follow the drag as it goes";
    // The width would be 100 + (30 - 150) = -20, which is held at 0. y = 40 is below the header,
    // so the move arrives only through the capture.
    mouse(MouseAction::Move, 30, 40); // anywhere: the header holds the pointer
    mouse(MouseAction::Release, 30, 40);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 0) << "no width below 0";
    EXPECT_EQ(GetCapture(), nullptr);
    const auto& told = TheParentLog().notifications;
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().hdr.code, HDN_ENDTRACKA);
    EXPECT_EQ(told.back().hdr.hwndFrom, m_list) << "the parent hears it from the list";
    RECT second{};
    SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(second.right - second.left, 0) << "the header's item has the column's width";

    TheParentLog() = {};
    // Column 1 now has no width, so PID spans 50 to 100. x = 60 falls inside it and clear of the
    // dividers, which makes this a click and not a drag.
    mouse(MouseAction::Press, 60, 8); // "PID", now beside "#"
    mouse(MouseAction::Release, 60, 8);
    ASSERT_EQ(TheParentLog().notifications.size(), 1u) << "an empty list's columns can be clicked too";
    EXPECT_EQ(TheParentLog().notifications[0].hdr.code, LVN_COLUMNCLICK);
    EXPECT_EQ(TheParentLog().notifications[0].iSubItem, 2);
}

TEST_F(ListViewWindow, ScrollBarPagesAndWheelScrolls)
{
    Create(0);
    AddRows(100);
    // The bar is the window's, beside the client area, and stands for the rows.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_TRUE(GetWindowLongA(m_list, GWL_STYLE) & WS_VSCROLL);
    RECT client{};
    GetClientRect(m_list, &client);
    EXPECT_EQ(client.right, kWidth - bar);
    // SIF_ALL asks for range, page and position together. The same structure is used again later
    // for the horizontal bar.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(m_list, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(info.nPage, 20u);
    EXPECT_EQ(info.nPos, 0);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // Just above the bottom arrow, and with the list at its top the thumb is far away from there.
    // Such a press moves by one page, here 20 rows.
    PressOnBar(kHeight - arrow - 4); // below the thumb
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 20);
    EXPECT_EQ(GetScrollPos(m_list, SB_VERT), 20);
    PressOnBar(kHeight - 2); // the arrow at the bottom
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 21);
    PressOnBar(2); // the arrow at the top
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 20);
    PressOnBar(arrow + 2); // above the thumb
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
    Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 1);
    // The last page starts at 100 - 20 = 80, not at the last row.
    Send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 80);
    Send(WM_VSCROLL, SB_TOP);
    // A negative delta turns the wheel towards the user. One notch moves three rows, from 0 to 3.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 3);
    Send(LVM_SETCOLUMNWIDTH, 5, MAKELPARAM(200, 0)); // the columns now end at 670, past the client area
    EXPECT_TRUE(GetWindowLongA(m_list, GWL_STYLE) & WS_HSCROLL) << "columns wider than the client";
    ASSERT_TRUE(GetScrollInfo(m_list, SB_HORZ, &info));
    EXPECT_EQ(info.nMax, 669);
    EXPECT_EQ(info.nPage, static_cast<UINT>(kWidth - bar));
    EXPECT_EQ(info.nPos, 0);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA)), 0);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    Send(LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(bounds.left, -24) << "Shift turns the wheel sideways";
    EXPECT_EQ(GetScrollPos(m_list, SB_HORZ), 24) << "and the bar follows";
    // Ten more notches of 24 pixels would go to 264, past the last column, so this reaches the
    // limit. The rows stay at 3 throughout, as the sideways wheel must not move them.
    for (int i = 0; i < 10; ++i)
        Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA)), 0);
    bounds.left = LVIR_BOUNDS;
    Send(LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(bounds.right, kWidth - bar) << "no further than the last column's edge beside the scroll bar";
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 3);
    Send(WM_HSCROLL, SB_LEFT);
    EXPECT_EQ(GetScrollPos(m_list, SB_HORZ), 0);
    // The rows shown a row fewer above the horizontal bar: 3 to 21 of 100.
    DragThumb(arrow + 14, kHeight - 1);
    // The horizontal bar leaves 19 whole rows, so the last page starts at 100 - 19 = 81. With row
    // 3 on top, the thumb starts at most 3/100 of the track below the arrow, about 10 pixels,
    // which is why the press lands 14 below it.
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 81) << "dragging the thumb past the end shows the last page";
    // The thumb now stands at the lower end of its track. The press has to clear the horizontal
    // bar and the bottom arrow to reach it, hence the larger distance from the window's bottom.
    DragThumb(kHeight - 3 * arrow - 4, 0);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
    EXPECT_EQ(GetScrollPos(m_list, SB_VERT), 0);
    // Rows that fit again take the bar away and give its column back.
    Send(LVM_DELETEALLITEMS);
    EXPECT_FALSE(GetWindowLongA(m_list, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(m_list, &client);
    EXPECT_EQ(client.right, kWidth);
}

// Over a divider of the header the pointer is the two-way arrow that says
// the column resizes; over the rows it is the arrow again.
TEST_F(ListViewWindow, ThePointerOverAHeaderDividerSaysItResizes)
{
    Create(0);
    AddRows(3);
    auto& display = zx::display::CurrentDisplay();
    const auto move = [&](int x, int y) {
        POINT at{x, y};
        ClientToScreen(m_list, &at);
        display.deliver(zx::display::Mouse(zx::display::MouseAction::Move, zx::display::MouseButton::None, at.x, at.y));
        zx::test::PumpUntilQuiet();
    };
    using Pointer = zx::display::Display::Pointer;
    move(50, 8); // the first column's right edge
    EXPECT_EQ(display.pointer(), Pointer::SizeWestEast);
    move(25, 8); // the middle of its title
    EXPECT_EQ(display.pointer(), Pointer::Arrow);
    move(150, 8); // the second column's right edge
    EXPECT_EQ(display.pointer(), Pointer::SizeWestEast);
    move(150, RowY(1)); // straight down onto a row
    EXPECT_EQ(display.pointer(), Pointer::Arrow);
}

TEST_F(ListViewWindow, DrawsHeaderAndRowsOnTheScreen)
{
    auto& display = zx::display::CurrentDisplay();
    // The size is kept so that it can be put back for whatever uses the display next. The text is
    // copied out before that, since resizing may change what the screen holds.
    const auto before = display.size();
    display.deliver(zx::display::Resize(kWidth, before.height)); // a screen as wide as the list
    Create(0);
    AppendRow(m_list, {"0", "smss.exe", "24020", "25", "NtQueryInformationProcess", "9:5.3'  7"});
    UpdateWindow(m_list);
    std::string screen = display.screen().toString();
    display.deliver(zx::display::Resize(before.width, before.height));
    // Every text whole in its column at the trace's widths.
    EXPECT_EQ(
        screen.substr(0, screen.find('\n', screen.find('\n') + 1) + 1),
        " #         Image Name          PID       Call number   Function                                Time\n"
        "0          smss.exe            24020     25            NtQueryInformationProcess               9:5.3'  7\n")
        << screen;
}

// A text a few pixels too wide for a cell's padding shows whole; one wider
// than the cell is still cut with an ellipsis.
TEST_F(ListViewWindow, ATextGivesUpPaddingBeforeCharacters)
{
    // Widens the display first, as in the drawing test, so the screen takes in the list's full
    // width.
    auto& display = zx::display::CurrentDisplay();
    const auto before = display.size();
    display.deliver(zx::display::Resize(kWidth, before.height));
    Create(0);
    LVCOLUMNA pid{};
    pid.mask = LVCF_FMT | LVCF_WIDTH;
    pid.fmt = LVCFMT_RIGHT;
    // The seven digits of the second row do not fit in 30 pixels even without padding, so the two
    // rows fall on either side of the limit.
    pid.cx = 30; // five digits and a few pixels, less than the full padding
    SendMessageA(m_list, LVM_SETCOLUMNA, 2, reinterpret_cast<LPARAM>(&pid));
    AppendRow(m_list, {"0", "a", "24020"});
    AppendRow(m_list, {"1", "b", "2402012"});
    UpdateWindow(m_list);
    std::string screen = display.screen().toString();
    display.deliver(zx::display::Resize(before.width, before.height));
    std::istringstream lines(screen);
    std::string header, whole, cut;
    // The header is read just to step over it; the two rows follow on the next two lines.
    std::getline(lines, header);
    std::getline(lines, whole);
    std::getline(lines, cut);
    EXPECT_NE(whole.find("24020"), std::string::npos) << screen;
    EXPECT_EQ(cut.find("2402012"), std::string::npos) << screen;
    EXPECT_NE(cut.find("..."), std::string::npos) << screen;
}

// While drawing is on, a paint covers every pixel of the list (each row
// across its width, the space below the rows, the header), so an erase
// before it is skipped: nothing that was on the screen may show through.
TEST_F(ListViewWindow, APaintCoversTheWholeListWithoutAnErase)
{
    constexpr COLORREF kStale = RGB(0x12, 0x34, 0x12); // the same in either byte order
    // Each case leaves a different area to cover: the space below few rows, the strip exposed by a
    // sideways scroll, rows nobody draws, and the top when there is no header.
    struct Case {
        const char* what;
        DWORD style;
        int rows;
        int scrollX;
    } cases[] = {
        {"a few rows below the header", 0, 3, 0},
        {"a screenful, scrolled sideways", 0, 40, 24},
        {"owner-drawn rows their owner leaves blank", LVS_OWNERDRAWFIXED, 3, 0},
        {"no header", LVS_NOCOLUMNHEADER, 3, 0},
    };
    auto& display = zx::display::CurrentDisplay();
    for (const Case& c : cases) {
        Create(c.style);
        AddRows(c.rows);
        Send(LVM_SETCOLUMNWIDTH, 5, MAKELPARAM(250, 0)); // the columns end past the client area
        Send(LVM_SCROLL, static_cast<WPARAM>(c.scrollX), 0);
        UpdateWindow(m_list);
        RECT client{};
        GetClientRect(m_list, &client);
        // Fills the client area with the stale colour after the first paint is done, so a cell
        // that keeps this colour is one the second paint did not touch.
        HDC dc = GetDC(m_list);
        HBRUSH stale = CreateSolidBrush(kStale);
        FillRect(dc, &client, stale);
        DeleteObject(stale);
        ReleaseDC(m_list, dc);
        InvalidateRect(m_list, nullptr, TRUE);
        UpdateWindow(m_list);
        const auto& screen = display.screen();
        // Pixels per cell, used to turn the client rectangle into rows and columns. The divisions
        // below round down, so a cell lying partly outside the client area is not counted.
        const int cellWidth = display.size().width / screen.columns();
        const int cellHeight = display.size().height / screen.rows();
        int staleCells = 0;
        for (int row = 0; row < client.bottom / cellHeight; ++row)
            for (int column = 0; column < client.right / cellWidth; ++column)
                if (screen.cell(column, row).background == kStale)
                    ++staleCells;
        EXPECT_EQ(staleCells, 0) << c.what;
        // The next case creates a new parent and list, so the old ones go first. After the last
        // case TearDown finds the window already gone.
        DestroyWindow(m_parent);
    }
}

TEST_F(ListViewWindow, SelectedRowsShowByFocusAndStyle)
{
    // Without LVS_SHOWSELALWAYS a selected row looks unselected while the list lacks the focus;
    // with it, the row turns to the button face colour. A drop highlight has the full highlight
    // colour without any focus.
    struct Case {
        DWORD style;
        UINT state;
        bool focused;
        int colour; // of the selected row's label
    } cases[] = {
        {0, LVIS_SELECTED, true, COLOR_HIGHLIGHT},
        {0, LVIS_SELECTED, false, COLOR_WINDOW},
        {LVS_SHOWSELALWAYS, LVIS_SELECTED, false, COLOR_BTNFACE},
        {LVS_SHOWSELALWAYS, LVIS_SELECTED, true, COLOR_HIGHLIGHT},
        {0, LVIS_DROPHILITED, false, COLOR_HIGHLIGHT},
    };
    for (const Case& c : cases) {
        Create(c.style);
        AddRows(2);
        LVITEMA state{};
        state.state = c.state;
        state.stateMask = c.state;
        Send(LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SetFocus(c.focused ? m_list : m_parent);
        UpdateWindow(m_list);
        const auto& screen = zx::display::CurrentDisplay().screen();
        EXPECT_EQ(screen.cell(2, 1).background, GetSysColor(c.colour)) << c.style << " " << c.state << " " << c.focused;
        EXPECT_EQ(screen.cell(2, 2).background, GetSysColor(COLOR_WINDOW)) << "the unselected row";
        DestroyWindow(m_parent);
    }
}

TEST_F(ListViewWindow, RowsSentFromAnotherThreadWhileTheOwnerPumps)
{
    Create(0);
    constexpr int kRows = 5000;
    std::atomic<bool> done{false};
    // SendMessage to a window of another thread blocks until that thread handles the message. The
    // worker therefore advances only while the loop below keeps pumping.
    std::thread worker([&] {
        for (int i = 0; i < kRows; ++i) {
            int index = AppendRow(m_list, {std::to_string(i), "w.exe", "9", "1", "NtReadFile", "0:0.0'  0"});
            if (index != i)
                ADD_FAILURE() << "row " << i << " went to " << index;
            // The page is checked for 0 before it is used as a divisor. With 20 rows to a page,
            // every twentieth row is brought into view while rows are still being added.
            if (int page = static_cast<int>(SendMessageA(m_list, LVM_GETCOUNTPERPAGE, 0, 0)); page && i % page == 0)
                SendMessageA(m_list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), FALSE);
        }
        done = true;
    });
    // Joining here at once would deadlock: the worker would wait for its message to be handled and
    // this thread for the worker. PeekMessage also runs messages sent from other threads, even
    // when it returns nothing to dispatch.
    while (!done) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // Sleeps until a message arrives, including sent ones, but for 5 ms at most. The limit
        // matters at the end, when done becomes true and no further message comes to wake this
        // thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    worker.join();
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), kRows);
    EXPECT_EQ(Text(4321, 0), "4321");
    EXPECT_EQ(Text(4321, 4), "NtReadFile");
    // The last multiple of 20 below 5000 is 4980. That row was the newest when it was shown, so it
    // sits at the bottom of its page and the top is 4961; rows added later do not scroll the list.
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 4980 - 19) << "the last page-multiple row was brought fully into view";
}

} // namespace
