// The process filter dialog over a machine of byte buffers, on the
// headless display: what the rows show, which checks they start with, what
// OK, Refresh and Cancel hand back, and what the dialog asks of the system.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "platform/display/Display.h"
#include "process/ProcessColumnWidths.h"
#include "res/resource.h"
#include "tests/process_dialog/FakeProcessSystem.h"
#include "tests/process_dialog/ScriptedFilterDlg.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

using Row = ScriptedFilterDlg::Row;

CWordArray Words(std::initializer_list<WORD> words)
{
    CWordArray array;
    for (WORD w : words)
        array.Add(w);
    return array;
}

// Pointers cannot become WORD elements, so the braces pick the range constructor and copy the
// array's contents.
std::vector<WORD> Vector(const CWordArray& array) { return {array.GetData(), array.GetData() + array.GetSize()}; }

// Joins a fresh fake machine with a dialog that runs scripted steps over it. A test adds its
// processes first and then calls Run, which returns only when a step has ended the dialog. The
// selection, the names and the recorded system calls can be read from the members after that, but
// rows must be captured inside a step, while the list window exists.
class FilterDialog : public ::testing::Test {
protected:
    // Runs the dialog with the steps; the last one must end it.
    INT_PTR Run(std::vector<ScriptedFilterDlg::Step> steps, CWordArray selection = {})
    {
        // The selection has to be set before DoModal, because the first fill of the list takes the
        // opening checks from it.
        m_dialog.SetSelectedPids(selection);
        m_dialog.steps = std::move(steps);
        return m_dialog.DoModal();
    }
    static void Ok(ScriptedFilterDlg& d) { d.Press(IDOK); }
    static void Cancel(ScriptedFilterDlg& d) { d.Press(IDCANCEL); }

    FakeProcessSystem m_system;
    // The machine is passed twice because it serves both as memory access and as process opener.
    // It must stay declared above the dialog, so that it is built first and destroyed last.
    ScriptedFilterDlg m_dialog{m_system, m_system};
};

TEST_F(FilterDialog, RowsStandInIdOrderWithSystemAtTwoWhateverTheSystemsOrder)
{
    struct Case {
        const char* what;
        bool machineHasProcessTwo;
    };
    // The row for id 2 reads "system" in both runs: it replaces the name kthreadd when the machine
    // has a process 2 and is added when there is none.
    for (Case c : {Case{"with a process 2", true}, Case{"without a process 2", false}}) {
        SCOPED_TRACE(c.what);
        FakeProcessSystem system;
        system.AddProcess(300, u"sshd");
        system.AddProcess(7, u"bash");
        if (c.machineHasProcessTwo)
            system.AddProcess(2, u"kthreadd");
        // A process that cannot be opened gets no row, so 5 is absent below. One that opens but
        // cannot be read, like 40, is listed as "unknown".
        system.AddClosedProcess(5);
        system.AddUnreadableProcess(40);
        system.AddProcess(1, u"init");
        ScriptedFilterDlg dialog(system, system);
        std::vector<Row> rows;
        dialog.steps = {[&](ScriptedFilterDlg& d) { rows = d.Rows(); }, Cancel};
        ASSERT_EQ(dialog.DoModal(), IDCANCEL);
        // A row holds the name, the id as text, the id as item data and the check state. The order
        // is numeric: sorted as text, "300" would come before "40" and "7".
        std::vector<Row> expected = {{"init", "1", 1, false},
                                     {"system", "2", 2, false},
                                     {"bash", "7", 7, false},
                                     {"unknown", "40", 40, false},
                                     {"sshd", "300", 300, false}};
        EXPECT_EQ(rows, expected);
    }
}

TEST_F(FilterDialog, SelectedRowsStartCheckedAndOkKeepsOnlyCheckedRowsThatStillExist)
{
    m_system.AddProcess(9, u"vim");
    m_system.AddProcess(7, u"bash");
    m_system.AddProcess(12, u"top");
    std::vector<Row> rows;
    // 999 was selected, but its process has ended.
    std::string screen;
    ASSERT_EQ(Run({[&](ScriptedFilterDlg& d) {
                       rows = d.Rows();
                       screen = zx::display::CurrentDisplay().screen().toString();
                   },
                   Ok},
                  Words({12, 999, 7})),
              IDOK);
    std::vector<Row> expected = {{"system", "2", 2, false},
                                 {"bash", "7", 7, true},
                                 {"vim", "9", 9, false},
                                 {"top", "12", 12, true}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(screen.find("☑  bash") != std::string::npos && screen.find("☐  vim") != std::string::npos)
        << "checked and unchecked boxes show as their glyphs\n"
        << screen;

    ProcessNameMap names;
    // Both containers start with old contents to show that GetResults replaces them instead of
    // adding to them.
    names[4242] = "left over";
    CWordArray ids = Words({1, 2, 3});
    m_dialog.GetResults(names, ids);
    EXPECT_EQ(Vector(ids), (std::vector<WORD>{7, 12})); // in row order: ascending
    // The names cover unchecked rows too: three processes and the added "system" row make four.
    ASSERT_EQ(names.GetCount(), 4);
    CString name;
    EXPECT_TRUE(names.Lookup(9, name) && name == "vim");
    EXPECT_TRUE(names.Lookup(2, name) && name == "system");
    EXPECT_FALSE(names.Lookup(4242, name));
}

TEST_F(FilterDialog, OkWithNothingCheckedGivesAnEmptySelectionAndStillAllNames)
{
    m_system.AddProcess(7, u"bash");
    // Process 7 starts checked because it is in the selection, so this toggle clears the only
    // check.
    ASSERT_EQ(Run({[](ScriptedFilterDlg& d) { d.Toggle(7); }, Ok}, Words({7})), IDOK);
    ProcessNameMap names;
    CWordArray ids = Words({7});
    m_dialog.GetResults(names, ids);
    EXPECT_TRUE(ids.IsEmpty());
    EXPECT_EQ(names.GetCount(), 2);
}

TEST_F(FilterDialog, RefreshRestoresTheOpeningChecksAndFollowsProcessesThatCameAndWent)
{
    m_system.AddProcess(7, u"bash");
    m_system.AddProcess(9, u"vim");
    std::vector<Row> afterRefresh;
    // Before Refresh the toggles leave 7 unchecked and 9 checked. The new fill goes back to the
    // selection the dialog opened with, so 7 is checked again, while the tick on 9 disappears with
    // its process. The rows are read in the same step, as Press has refilled the list by the time
    // it returns.
    INT_PTR result = Run({[&](ScriptedFilterDlg& d) {
                              d.Toggle(7);
                              d.Toggle(9);
                              m_system.EndProcess(9);
                              m_system.AddProcess(11, u"make");
                              d.Press(IDC_REFRESH);
                              afterRefresh = d.Rows();
                          },
                          Ok},
                         Words({7}));
    ASSERT_EQ(result, IDOK);
    std::vector<Row> expected = {{"system", "2", 2, false}, {"bash", "7", 7, true}, {"make", "11", 11, false}};
    EXPECT_EQ(afterRefresh, expected);
    EXPECT_EQ(Vector(m_dialog.Selection()), std::vector<WORD>{7});
}

TEST_F(FilterDialog, TabTabSpaceTypedAheadTicksTheRowTheSecondTabReached)
{
    m_system.AddProcess(7, u"bash");
    std::vector<Row> rows;
    int focusedRow = -1;
    bool listFocused = false;
    // One burst, as a quick typist or a paste sends it: the focus starts on
    // OK, the first Tab takes it to Cancel, the second to the list.
    auto typeAhead = [](ScriptedFilterDlg&) {
        auto& display = zx::display::CurrentDisplay();
        display.deliverKeyPress({VK_TAB, '\t'});
        display.deliverKeyPress({VK_TAB, '\t'});
        display.deliverKeyPress({VK_SPACE, ' '});
    };
    // The focus and the rows are read in a step after the burst, while the dialog is still open.
    // GetNextItem searches from before the first row and gives -1 if no row has the focus.
    auto look = [&](ScriptedFilterDlg& d) {
        rows = d.Rows();
        focusedRow = d.List().GetNextItem(-1, LVNI_FOCUSED);
        listFocused = ::GetFocus() == d.List().m_hWnd;
    };
    ASSERT_EQ(Run({typeAhead, look, Ok}), IDOK);
    ASSERT_EQ(rows.size(), 2u) << "the Space of the burst closed the dialog";
    EXPECT_TRUE(listFocused);
    ASSERT_GE(focusedRow, 0);
    // The comparison works both ways: the focused row must be checked, and the other row must not
    // be.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].checked, static_cast<int>(i) == focusedRow) << rows[i];
}

TEST_F(FilterDialog, CancelAfterChangesAndRefreshKeepsTheOpeningSelection)
{
    m_system.AddProcess(7, u"bash");
    m_system.AddProcess(9, u"vim");
    // The tick on 9 is dropped by Refresh, and the change to 7 made after it is dropped by Cancel.
    // Neither may reach the selection, which must still be the opening one.
    ASSERT_EQ(Run({[](ScriptedFilterDlg& d) {
                       d.Toggle(9);
                       d.Press(IDC_REFRESH);
                       d.Toggle(7);
                   },
                   Cancel},
                  Words({7})),
              IDCANCEL);
    EXPECT_EQ(Vector(m_dialog.Selection()), std::vector<WORD>{7});
}

TEST_F(FilterDialog, EveryFillEnablesTheDebugPrivilegeAfterListingAndClosesWhatItOpened)
{
    m_system.AddProcess(7, u"bash");
    m_system.AddClosedProcess(8);
    ASSERT_EQ(Run({[](ScriptedFilterDlg& d) { d.Press(IDC_REFRESH); }, Cancel}), IDCANCEL);
    // Ids are listed before the privilege is enabled, and each process is closed before the next
    // is opened. Process 8 refuses to open, so no close follows its open.
    std::vector<std::string> oneFill = {"list", "privilege SeDebugPrivilege", "open 7", "close 7", "open 8"};
    std::vector<std::string> expected = oneFill;
    // The sequence is expected twice, once for the fill when the dialog opens and once for
    // Refresh.
    expected.insert(expected.end(), oneFill.begin(), oneFill.end());
    EXPECT_EQ(m_system.calls, expected);
    // 0x410 is PROCESS_QUERY_INFORMATION (0x400) together with PROCESS_VM_READ (0x10).
    for (DWORD access : m_system.openAccess)
        EXPECT_EQ(access, 0x410u);
}

TEST_F(FilterDialog, AFailedListingLeavesTheListEmptyAndTouchesNoPrivilege)
{
    m_system.AddProcess(7, u"bash");
    m_system.listStatus = STATUS_ACCESS_DENIED;
    int fill = 0;
    // Starts at 1 so that the check for 0 below cannot pass unless the step has run.
    std::size_t rows = 1;
    ASSERT_EQ(Run({[&](ScriptedFilterDlg& d) {
                       d.Press(IDC_REFRESH);
                       rows = d.Rows().size();
                       // Called directly because Press does not hand back the fill's result, which
                       // is -1 when the listing fails.
                       fill = d.FillProcessList();
                   },
                   Ok},
                  Words({7})),
              IDOK);
    EXPECT_EQ(fill, -1);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(m_system.Count("privilege SeDebugPrivilege"), 0);
    ProcessNameMap names;
    CWordArray ids;
    m_dialog.GetResults(names, ids);
    // OK collects the selection from the rows, so with no rows the opening selection of 7 is lost
    // as well. The names are empty too, since even the "system" row is not added after a failed
    // listing.
    EXPECT_TRUE(ids.IsEmpty());
    EXPECT_TRUE(names.IsEmpty());
}

TEST_F(FilterDialog, OnlyTheFirst1024IdsOfTheSystemsListAreExamined)
{
    // Processes that refuse to open are enough here: an attempt is recorded as "open N" before the
    // refusal, so the calls show how many ids were examined.
    for (DWORD id = 10; id < 10 + 1100; ++id)
        m_system.AddClosedProcess(id);
    ASSERT_EQ(Run({Cancel}), IDCANCEL);
    int opens = 0;
    for (const std::string& call : m_system.calls)
        opens += call.rfind("open ", 0) == 0;
    EXPECT_EQ(opens, 1024);
    // Ids start at 10, so the 1024th is 10 + 1023 = 1033 and the first one left out is 1034.
    EXPECT_EQ(m_system.Count("open 1033"), 1); // the 1024th
    EXPECT_EQ(m_system.Count("open 1034"), 0);
}

TEST_F(FilterDialog, AnIdAbove16BitsIsListedButNeverEntersTheSelection)
{
    m_system.AddProcess(70000, u"big");
    // 70000 - 65536 = 4464, so a cut to 16 bits would turn the big id into that of another listed
    // process.
    m_system.AddProcess(70000 & 0xFFFF, u"small"); // the id a cut would name
    std::vector<Row> rows;
    ASSERT_EQ(Run({[&](ScriptedFilterDlg& d) {
                       d.Toggle(70000);
                       rows = d.Rows();
                   },
                   Ok},
                  Words({70000 & 0xFFFF})),
              IDOK);
    // Both rows are checked, "small" by the opening selection and "big" by the toggle.
    std::vector<Row> expected = {{"system", "2", 2, false},
                                 {"small", "4464", 4464, true},
                                 {"big", "70000", 70000, true}};
    EXPECT_EQ(rows, expected);
    // The big id is dropped, not cut: cutting it would put 4464 into the selection twice.
    EXPECT_EQ(Vector(m_dialog.Selection()), std::vector<WORD>{4464});
}

// A process started a moment ago sits at the end of a long list; typing
// the first letters of its name, as keys from the display, selects it.
TEST_F(FilterDialog, TypingZavInTheListSelectsZavexguiAtTheEndOfALongList)
{
    for (DWORD pid = 100; pid < 160; ++pid)
        m_system.AddProcess(pid, u"sshd");
    m_system.AddProcess(900, u"zsh");
    m_system.AddProcess(4242, u"zavexgui");
    int selected = -1;
    int zavexgui = -2;
    int top = -1;
    int perPage = 0;
    auto type = [](char ch) {
        zx::display::CurrentDisplay().deliverKeyPress(zx::display::KeyDownEvent{std::toupper(ch), ch, {}});
    };
    ASSERT_EQ(Run({[](ScriptedFilterDlg& d) { d.List().SetFocus(); },
                   [&](ScriptedFilterDlg&) {
                       for (char ch : std::string("zav"))
                           type(ch);
                   },
                   [&](ScriptedFilterDlg& d) {
                       selected = d.List().GetNextItem(-1, LVNI_SELECTED);
                       zavexgui = d.RowOf(4242);
                       top = d.List().GetTopIndex();
                       perPage = d.List().GetCountPerPage();
                   },
                   Cancel}),
              IDCANCEL);
    EXPECT_EQ(selected, zavexgui);
    EXPECT_TRUE(top <= selected && selected < top + perPage) << "top " << top << ", " << perPage << " per page";
}

TEST_F(FilterDialog, ANameLongerThan255CharactersShowsItsFirst255)
{
    m_system.AddProcess(7, std::u16string(300, u'n'));
    std::vector<Row> rows;
    ASSERT_EQ(Run({[&](ScriptedFilterDlg& d) { rows = d.Rows(); }, Cancel}), IDCANCEL);
    ASSERT_EQ(rows.size(), 2u);
    // Row 0 is the added "system" row, so the long name is in row 1.
    EXPECT_EQ(rows[1].name, std::string(255, 'n'));
}

TEST_F(FilterDialog, TheListIsControlDrawnWithCheckImagesAndColumnsFromItsClientWidth)
{
    m_system.AddProcess(7, u"bash");
    DWORD style = 0;
    HIMAGELIST states = nullptr;
    RECT client{};
    int widths[2] = {};
    char titles[2][32] = {};
    int formats[2] = {};
    ASSERT_EQ(Run({[&](ScriptedFilterDlg& d) {
                       style = d.List().GetStyle();
                       states = reinterpret_cast<HIMAGELIST>(d.List().SendMessage(LVM_GETIMAGELIST, LVSIL_STATE));
                       d.List().GetClientRect(&client);
                       for (int i = 0; i < 2; ++i) {
                           LVCOLUMNA column{};
                           column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_FMT;
                           column.pszText = titles[i];
                           // titles[i] is an array of 32 characters, not a pointer, so sizeof
                           // gives the room that GetColumn may fill with the title.
                           column.cchTextMax = sizeof titles[i];
                           d.List().GetColumn(i, &column);
                           widths[i] = column.cx;
                           formats[i] = column.fmt;
                       }
                   },
                   Cancel}),
              IDCANCEL);
    EXPECT_FALSE(style & LVS_OWNERDRAWFIXED);
    EXPECT_TRUE(style & LVS_SORTASCENDING);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(states, &cx, &cy));
    EXPECT_EQ(cx, 16);
    // One image is for the unchecked state and one for the checked state.
    EXPECT_EQ(ImageList_GetImageCount(states), 2);
    // 152 dialog units of 1.25 pixels, edges rounded; the cell screen draws no border.
    EXPECT_EQ(client.right, 190);
    // This shows only that the dialog applies the computed widths to its real client width; the
    // arithmetic itself is tested in ProcessColumns below.
    ProcessColumnWidths expected = ComputeProcessColumnWidths(client.right, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(widths[0], expected.cxName);
    EXPECT_EQ(widths[1], expected.cxPid);
    EXPECT_STREQ(titles[0], "Image Name");
    EXPECT_STREQ(titles[1], "PID");
    // The mask leaves only the alignment bits, so other format flags on the column do not matter.
    EXPECT_EQ(formats[0] & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    EXPECT_EQ(formats[1] & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
}

// What the widest ids and names of a Linux machine look like in the columns.
TEST_F(FilterDialog, FiveDigitIdsAndWholeProcessNamesFitTheirColumns)
{
    // This name has 15 characters, the most Linux keeps as a process's short name. The search
    // below fails if the name or the id is cut.
    m_system.AddProcess(24020, u"gnome-terminal-");
    std::string screen;
    ASSERT_EQ(Run({[&](ScriptedFilterDlg&) { screen = zx::display::CurrentDisplay().screen().toString(); }, Cancel}),
              IDCANCEL);
    EXPECT_NE(screen.find("Image Name"), std::string::npos) << screen;
    EXPECT_NE(screen.find("☐  gnome-terminal-             24020"), std::string::npos) << screen;
}

TEST(ProcessColumns, EightyAndTwentyPercentOfTheClientLessTheScrollBar)
{
    // Both shares are rounded down, which can leave a pixel unused: 300 - 16 = 284 gives 227.2 and
    // 56.8, so 227 and 56, together 283. A client no wider than the scroll bar, 16 and 16, gives
    // two zero widths.
    struct Case {
        int client, scroll, name, pid;
    } cases[] = {{300, 16, 227, 56}, {300, 8, 233, 58}, {16, 16, 0, 0}, {116, 16, 80, 20}, {101, 0, 80, 20}};
    for (const Case& c : cases) {
        ProcessColumnWidths w = ComputeProcessColumnWidths(c.client, c.scroll);
        EXPECT_EQ(w.cxName, c.name) << c.client << " " << c.scroll;
        EXPECT_EQ(w.cxPid, c.pid) << c.client << " " << c.scroll;
    }
}

TEST(ProcessColumns, IdsCompareAsSigned32BitNumbers)
{
    struct Case {
        LPARAM first, second;
        int sign;
    } cases[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {0xFFFFFFFF, 1, -1}, {70000, 4464, 1}};
    for (const Case& c : cases) {
        // The third argument is arbitrary, as the order must not depend on it.
        int result = CProcessFilterDlg::CompareProcessIds(c.first, c.second, 12345);
        // Reduces the result to -1, 0 or 1, because a sort callback promises only a sign and not a
        // size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first << " vs " << c.second;
    }
}

} // namespace
