/*
 * Drives a CCheckListCtrl attached to a real list window and checks which rows end up ticked,
 * selected or focused. The fixture builds the window under m_frame and fills it before each test,
 * so no state carries over between tests. A test sets rows up through Select and SetBoxes, acts
 * through Click, key messages or direct calls, and reads the outcome back through Boxes and
 * Selected. Messages are sent rather than posted, so they have been handled by the time the rows
 * are read.
 */
#include "listctrl/CCheckListCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessList.h"

namespace {

using namespace listctrl_test;

// A row's box is its state image number, kept in bits 12 to 15 of the item state: 0x1000 here and
// 0x2000 for kChecked. Number 0 means the row has no box at all.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

// The process dialog's list: a plain report list the control is attached
// to, with 16-pixel check-box state images, two columns and six rows.
class CheckListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the list view class, which CreateWindowExA needs to find by name.
        InitCommonControls();
        HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0,
                                    640, 384, m_frame.m_hWnd, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        // From here on the window's messages pass through m_list, so the image list, columns and
        // rows below are set up with the control already attached.
        ASSERT_TRUE(m_list.SubclassWindow(list));
        m_images = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 1);
        m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_images));
        m_list.InsertColumn(0, "Image Name", LVCFMT_LEFT, 200, 0);
        m_list.InsertColumn(1, "PID", LVCFMT_RIGHT, 60, 1);
        for (int i = 0; i < 6; ++i) {
            const std::string name = "process" + std::to_string(i);
            // The mask limits the written state to the box bits, so rows start unchecked and
            // neither selected nor focused.
            m_list.InsertItem(LVIF_TEXT | LVIF_STATE, i, name.c_str(), kUnchecked, LVIS_STATEIMAGEMASK, 0, 0);
        }
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        ImageList_Destroy(m_images);
    }

    void Select(std::initializer_list<int> rows)
    {
        // Index -1 addresses every row, so the old selection is cleared before the new one is set.
        // The mask leaves focus and boxes as they were.
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        // The search starts after the given row, so -1 begins at row 0 and the result is in
        // ascending order. A negative answer ends the loop.
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    std::vector<UINT> Boxes() const
    {
        std::vector<UINT> boxes;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            boxes.push_back(m_list.GetItemState(row, LVIS_STATEIMAGEMASK));
        return boxes;
    }
    void SetBoxes(const std::vector<UINT>& boxes)
    {
        // Writes from row 0 on and changes only the box bits; rows beyond the end of a shorter
        // vector keep their boxes.
        for (std::size_t row = 0; row < boxes.size(); ++row)
            m_list.SetItemState(static_cast<int>(row), boxes[row], LVIS_STATEIMAGEMASK);
    }
    // A press and release of the left button at x in the middle of a row
    // (rows are 16 pixels high below a 16-pixel header).
    void Click(int row, int x)
    {
        // For row 2 the y coordinate is 16 + 32 + 8 = 56, the middle of the band from 48 to 64.
        const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(16 + 16 * row + 8));
        m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_list.SendMessage(WM_LBUTTONUP, 0, at);
    }

    // Declared before m_list so that the parent window exists when SetUp creates the child, and is
    // destroyed after the list object.
    TestFrame m_frame;
    CCheckListCtrl m_list;
    HIMAGELIST m_images = nullptr;
};

TEST_F(CheckListWindow, StartsWithFullRowDrawingOnAndTheDialogSwitchesItOffWithoutAChange)
{
    // Never attached to a window, so this reads the value the constructor leaves.
    CCheckListCtrl fresh;
    EXPECT_TRUE(fresh.GetFullRowSel());
    // The result tells whether the window style changed. The list was created without the
    // owner-draw bit, so switching off returns FALSE even though GetFullRowSel changes its answer.
    EXPECT_FALSE(m_list.EnableFullRowSelect(FALSE));
    EXPECT_FALSE(m_list.GetFullRowSel());
}

TEST_F(CheckListWindow, PressesOnBoxesAndElsewhere)
{
    // Pixel 4 lies inside the 16-pixel state image, while pixel 100 is past the images but still
    // within the 200-pixel first column.
    const int kOnBox = 4;
    const int kOnLabel = 100;
    // A press on a selected row's box gives all selected rows the pressed row's new value instead
    // of flipping each one. With rows 0, 2 and 3 selected and only row 2 checked, pressing row 0
    // checks 0 and 3 and leaves 2 checked; pressing row 2 clears all three.
    struct {
        const char* what;
        bool ownerDrawn;
        std::vector<UINT> boxes;
        std::initializer_list<int> selected;
        int row;
        int x;
        std::vector<UINT> boxesAfter;
        std::vector<int> selectedAfter;
    } const cases[] = {
        {"unselected row's box toggles that row alone",
         false,
         {kUnchecked, kUnchecked, kChecked, kUnchecked, kUnchecked, kUnchecked},
         {0, 2},
         1,
         kOnBox,
         {kUnchecked, kChecked, kChecked, kUnchecked, kUnchecked, kUnchecked},
         {0, 2}},
        {"selected unchecked row's box checks every selected row",
         false,
         {kUnchecked, kUnchecked, kChecked, kUnchecked, kUnchecked, kUnchecked},
         {0, 2, 3},
         0,
         kOnBox,
         {kChecked, kUnchecked, kChecked, kChecked, kUnchecked, kUnchecked},
         {0, 2, 3}},
        {"selected checked row's box unchecks every selected row",
         false,
         {kUnchecked, kUnchecked, kChecked, kUnchecked, kUnchecked, kUnchecked},
         {0, 2, 3},
         2,
         kOnBox,
         {kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked},
         {0, 2, 3}},
        {"a press on the label selects and leaves the boxes",
         false,
         {kUnchecked, kChecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked},
         {0, 2},
         3,
         kOnLabel,
         {kUnchecked, kChecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked},
         {3}},
        {"owner-drawn: left of the icon is the box",
         true,
         {kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked},
         {0},
         4,
         kOnBox,
         {kUnchecked, kUnchecked, kUnchecked, kUnchecked, kChecked, kUnchecked},
         {0}},
        {"owner-drawn: a press on a cell selects",
         true,
         {kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked},
         {0},
         4,
         kOnLabel,
         {kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked},
         {4}},
    };
    // The cases share one window, so drawing mode, boxes and selection are all set again before
    // each click. Focus is not reset and stays where the previous case left it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.EnableFullRowSelect(c.ownerDrawn ? TRUE : FALSE);
        SetBoxes(c.boxes);
        Select(c.selected);
        Click(c.row, c.x);
        EXPECT_EQ(Boxes(), c.boxesAfter);
        EXPECT_EQ(Selected(), c.selectedAfter);
    }
}

TEST_F(CheckListWindow, SpaceTicksTheFocusedRowAndLeavesTheSelection)
{
    // Sends both messages a real press of the space bar produces, so the key and the character
    // handling are both covered.
    const auto space = [this] {
        m_list.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
        m_list.SendMessage(WM_CHAR, ' ', 1);
    };
    m_list.SetFocus();
    ASSERT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 0) << "the list shows its focused row once it has the focus";
    space();
    EXPECT_EQ(Boxes(), (std::vector<UINT>{kChecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked}));
    // Row 0 has the focus but is not selected, so it was ticked alone and did not become selected.
    EXPECT_TRUE(Selected().empty());

    // A focused row among the selected ones ticks them all alike.
    Select({1, 3});
    // Moves the focus into the selection. Rows 1 and 3 are both unchecked, so the next space
    // checks them, while row 0 keeps its earlier tick because it is not selected.
    m_list.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);
    space();
    EXPECT_EQ(Boxes(), (std::vector<UINT>{kChecked, kChecked, kUnchecked, kChecked, kUnchecked, kUnchecked}));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    // The focused row 3 is now checked, so the same key clears rows 1 and 3 together.
    space();
    EXPECT_EQ(Boxes(), (std::vector<UINT>{kChecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked, kUnchecked}));

    // The arrows still walk the rows.
    m_list.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 4);
    space();
    EXPECT_EQ(m_list.GetItemState(4, LVIS_STATEIMAGEMASK), kChecked);
}

TEST_F(CheckListWindow, ToggleCheckAndIsCheckedOnTheList)
{
    // IsChecked answers with the state bits, not with 1: kChecked for a ticked row and 0 for an
    // unticked one.
    EXPECT_EQ(m_list.IsChecked(0), 0u);
    EXPECT_TRUE(m_list.ToggleCheck(0));
    EXPECT_EQ(m_list.IsChecked(0), kChecked);
    EXPECT_TRUE(m_list.ToggleCheck(0));
    EXPECT_EQ(m_list.IsChecked(0), 0u);

    m_list.SetItemState(1, 0, LVIS_STATEIMAGEMASK); // a row without a box
    EXPECT_EQ(m_list.IsChecked(1), 0u);
    // Toggling a row without a box gives it an unchecked box, so it takes a second toggle to tick
    // it.
    EXPECT_TRUE(m_list.ToggleCheck(1));
    EXPECT_EQ(m_list.GetItemState(1, LVIS_STATEIMAGEMASK), kUnchecked);

    EXPECT_FALSE(m_list.ToggleCheck(99)); // no such row: nothing written
}

} // namespace
