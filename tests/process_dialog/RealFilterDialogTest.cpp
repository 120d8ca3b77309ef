// The process filter dialog over this machine's processes, driven like a
// user on the headless display: it opens centred with its controls, lists
// this test process by its executable's name, a click on a box checks it,
// Enter confirms and Escape cancels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/display/Display.h"
#include "tests/process_dialog/ScriptedFilterDlg.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

using zx::display::MouseAction;
using zx::display::MouseButton;

std::string OwnExecutableName()
{
    char path[PATH_MAX] = {};
    // readlink writes no terminator, so the string's length comes from its result; a failure, -1,
    // gives an empty string.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string full(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, which keeps the whole string.
    return full.substr(full.rfind('/') + 1);
}

void Key(int virtualKey) { zx::display::CurrentDisplay().deliverKeyPress({virtualKey}); }

void Click(POINT screen)
{
    auto& display = zx::display::CurrentDisplay();
    display.deliver(zx::display::Mouse(MouseAction::Press, MouseButton::Left, screen.x, screen.y));
    display.deliver(zx::display::Mouse(MouseAction::Release, MouseButton::Left, screen.x, screen.y));
}

// A point of the row's check box, found by hit-testing along the row.
POINT CheckBoxOf(CCheckListCtrl& list, int row)
{
    RECT bounds{};
    list.GetItemRect(row, &bounds, LVIR_BOUNDS);
    int y = (bounds.top + bounds.bottom) / 2;
    for (int x = bounds.left; x < bounds.right; ++x) {
        UINT flags = 0;
        // HitTest works in client coordinates while Click sends screen ones, so the first point
        // that hits the box is converted before it is returned.
        if (list.HitTest(CPoint(x, y), &flags) == row && (flags & LVHT_ONITEMSTATEICON)) {
            POINT point{x, y};
            ClientToScreen(list.m_hWnd, &point);
            return point;
        }
    }
    ADD_FAILURE() << "row " << row << " shows no check box";
    return {0, 0};
}

std::string Screen() { return zx::display::CurrentDisplay().screen().toString(); }

TEST(RealFilterDialog, ListsThisProcessAClickChecksItAndEnterConfirms)
{
    const DWORD self = static_cast<DWORD>(::getpid());
    ScriptedFilterDlg dialog;
    std::vector<ScriptedFilterDlg::Row> rows;
    std::string screen;
    int ownRow = -1;
    bool checkedByClick = false;
    // The first step looks and scrolls, the second clicks, and the third reads the check and
    // presses Enter. The check has to be read before Enter, since the list is gone once the dialog
    // closes.
    dialog.steps = {
        [&](ScriptedFilterDlg& d) {
            rows = d.Rows();
            screen = Screen();
            ownRow = d.RowOf(self);
            // A failed ASSERT leaves only this lambda and the dialog goes on to the next step, so
            // ownRow is checked again below before it is used as an index.
            ASSERT_GE(ownRow, 0);
            // A real machine can have more processes than the list shows at once, and a row
            // scrolled out of view could not be clicked.
            d.List().EnsureVisible(ownRow, FALSE);
        },
        [&](ScriptedFilterDlg& d) { Click(CheckBoxOf(d.List(), ownRow)); },
        [&](ScriptedFilterDlg& d) {
            checkedByClick = d.List().IsChecked(ownRow) != 0;
            Key(VK_RETURN);
        },
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);

    EXPECT_NE(screen.find("Select processes to spy"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Image Name"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Refresh"), std::string::npos) << screen;
    EXPECT_NE(screen.find("system"), std::string::npos) << screen;
    ASSERT_GE(ownRow, 0);
    // The dialog shows at most 255 characters of a name, so the expected name is cut to the same
    // length.
    EXPECT_EQ(rows[static_cast<std::size_t>(ownRow)].name, OwnExecutableName().substr(0, 255));
    EXPECT_EQ(rows[static_cast<std::size_t>(ownRow)].pid, std::to_string(self));
    // Strictly ascending ids show the numeric order and also that no process is listed twice.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].data, rows[i].data);
    bool systemAtTwo = false;
    for (const auto& row : rows)
        systemAtTwo |= row.data == 2 && row.name == "system";
    EXPECT_TRUE(systemAtTwo);
    EXPECT_TRUE(checkedByClick);

    ProcessNameMap names;
    CWordArray ids;
    dialog.GetResults(names, ids);
    // A process id beyond 16 bits is never selected.
    std::vector<WORD> expected;
    // With an id such as 70000 the row can still be checked, but expected stays empty.
    if (self <= 0xFFFF)
        expected.push_back(static_cast<WORD>(self));
    EXPECT_EQ(std::vector<WORD>(ids.GetData(), ids.GetData() + ids.GetSize()), expected);
    CString name;
    // The names are keyed by the full id, so this lookup must succeed even when the id is too
    // large for the selection.
    EXPECT_TRUE(names.Lookup(self, name));
}

TEST(RealFilterDialog, EscapeCancelsWhateverWasChecked)
{
    ScriptedFilterDlg dialog;
    CWordArray opening;
    opening.Add(2);
    dialog.SetSelectedPids(opening);
    // The toggle changes row 0, whichever process that is, and Escape follows in a step of its
    // own. The selection must still hold just the opening id 2.
    dialog.steps = {
        [](ScriptedFilterDlg& d) { d.List().ToggleCheck(0); },
        [](ScriptedFilterDlg&) { Key(VK_ESCAPE); },
    };
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // The size is asserted first, so the element is not read from an empty array.
    ASSERT_EQ(dialog.Selection().GetSize(), 1);
    EXPECT_EQ(dialog.Selection()[0], 2);
}

} // namespace
