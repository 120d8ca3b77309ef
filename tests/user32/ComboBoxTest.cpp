// The drop-down list: its model, its messages and notifications, and what
// the screen shows of it, closed and dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/user32/ComboBoxModel.h"
#include "platform/user32/dialogs.h"
#include "platform/user32/extensions.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

using zx::user32::ComboBoxModel;

ComboBoxModel ThreeItems()
{
    ComboBoxModel m;
    for (const char* text : {"txt", "log", "all"})
        m.items().insert(-1, text, false);
    m.items().select(0);
    return m;
}

TEST(ComboBoxModel, ClosedTheArrowsStepTheCurrentItemWithinTheList)
{
    ComboBoxModel m = ThreeItems();
    EXPECT_FALSE(m.step(-1)) << "no item before the first";
    EXPECT_TRUE(m.step(1));
    EXPECT_EQ(m.current(), 1);
    EXPECT_TRUE(m.step(5));
    EXPECT_EQ(m.current(), 2) << "a page past the end stops at the last item";
    EXPECT_TRUE(m.stepToEnd(false));
    EXPECT_EQ(m.current(), 0);
    ComboBoxModel empty;
    EXPECT_FALSE(empty.step(1));
    EXPECT_EQ(empty.current(), -1);
    ComboBoxModel none = ThreeItems();
    none.items().select(-1);
    EXPECT_TRUE(none.step(1));
    EXPECT_EQ(none.current(), 0) << "from no item the first one";
}

TEST(ComboBoxModel, DroppedAMarkedItemBecomesCurrentOnlyWhenChosen)
{
    ComboBoxModel m = ThreeItems();
    m.drop();
    EXPECT_TRUE(m.dropped());
    EXPECT_EQ(m.pointed(), 0) << "the list opens on the current item";
    EXPECT_TRUE(m.step(1));
    EXPECT_EQ(m.current(), 0) << "marking is not choosing";
    EXPECT_FALSE(m.close(false));
    EXPECT_EQ(m.current(), 0) << "taken away unchanged";
    EXPECT_FALSE(m.dropped());

    m.drop();
    m.point(2);
    m.point(7); // off the list: ignored
    EXPECT_EQ(m.pointed(), 2);
    EXPECT_TRUE(m.close(true));
    EXPECT_EQ(m.current(), 2);
    m.drop();
    EXPECT_FALSE(m.close(true)) << "choosing the current item changes nothing";
    EXPECT_FALSE(m.close(true)) << "closing a closed list does nothing";
}

TEST(ComboBoxModel, ALetterStepsToTheNextItemItBegins)
{
    ComboBoxModel m = ThreeItems();
    m.items().insert(-1, "Tab", false); // txt log all Tab
    EXPECT_TRUE(m.stepToItemStartingWith("t"));
    EXPECT_EQ(m.current(), 3) << "after the current one, without case";
    EXPECT_TRUE(m.stepToItemStartingWith("t"));
    EXPECT_EQ(m.current(), 0) << "wrapping round";
    EXPECT_FALSE(m.stepToItemStartingWith("z"));
    EXPECT_EQ(m.current(), 0);
    m.drop();
    EXPECT_TRUE(m.stepToItemStartingWith("a"));
    EXPECT_EQ(m.pointed(), 2);
    EXPECT_EQ(m.current(), 0) << "dropped, it marks";
}

std::string ScreenRow(int row)
{
    std::string screen = zx::display::CurrentDisplay().screen().toString();
    std::size_t start = 0;
    for (int i = 0; i < row; ++i)
        start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}

void Key(int virtualKey, char character = 0)
{
    zx::display::CurrentDisplay().deliverKeyPress({virtualKey, character, {}});
}

int Notifications(zx::test::RecordingClass& parent, WORD code)
{
    int n = 0;
    for (const auto& r : parent.Take())
        n += r.message == WM_COMMAND && HIWORD(r.wParam) == code && LOWORD(r.wParam) == 9;
    return n;
}

TEST(ComboBoxWindow, MessagesKeysAndTheDroppedList)
{
    zx::user32::RegisterDialogClasses();
    auto& parent = zx::test::RecordingClass::Get();
    HWND owner = parent.Create(nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 640, 128});
    const auto cell = zx::display::CurrentDisplay().grain();
    HWND combo = CreateWindowExA(0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, cell.width, cell.height,
                                 20 * cell.width, cell.height, owner, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("txt files")), 0);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("All Files")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "no item is current at first";
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 0, 0), 0);
    char text[32] = {};
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 9);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 9);
    EXPECT_STREQ(text, "All Files");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), CB_ERR);
    SetFocus(combo);
    zx::test::PumpUntilQuiet();
    parent.Take();
    EXPECT_NE(ScreenRow(1).find("txt files"), std::string::npos) << ScreenRow(1);
    EXPECT_EQ(ScreenRow(2).find("All Files"), std::string::npos) << "closed, the list does not show";

    Key(VK_DOWN);
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Notifications(parent, CBN_SELCHANGE), 1) << "a step by the user is told";
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Notifications(parent, CBN_SELCHANGE), 0) << "a change by the program is not";

    Key(VK_F4);
    zx::test::PumpUntilQuiet();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS)
        << "dropped, Enter and Escape are the list's";
    EXPECT_NE(ScreenRow(2).find("txt files"), std::string::npos) << ScreenRow(2);
    EXPECT_NE(ScreenRow(3).find("All Files"), std::string::npos) << "the items under the field\n" << ScreenRow(3);
    Key(VK_DOWN);
    Key(VK_RETURN, '\r');
    zx::test::PumpUntilQuiet();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ScreenRow(3).find("All Files"), std::string::npos) << "the list is gone";
    EXPECT_EQ(Notifications(parent, CBN_SELCHANGE), 1);

    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Key(VK_UP);
    Key(VK_ESCAPE, 0x1B);
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "Escape keeps the current item";
    EXPECT_EQ(Notifications(parent, CBN_SELCHANGE), 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    DestroyWindow(owner); // with the list down: it goes too
    zx::test::PumpUntilQuiet();
}

// Dropped, the wheel turns the list, however many notches, and never takes
// it away; a list that shows every item has nothing to turn.
TEST(ComboBoxWindow, TheWheelScrollsTheDroppedListAndLeavesItDown)
{
    zx::user32::RegisterDialogClasses();
    auto& parent = zx::test::RecordingClass::Get();
    const auto cell = zx::display::CurrentDisplay().grain();
    struct Case {
        const char* name;
        int items;
        std::vector<zx::display::MouseAction> notches;
        const char* firstShown;
    };
    using zx::display::MouseAction;
    const Case cases[] = {
        {"a notch down turns three lines", 12, {MouseAction::WheelDown}, "item 3"},
        {"no further than the last page", 12, {MouseAction::WheelDown, MouseAction::WheelDown}, "item 4"},
        {"and back up", 12, {MouseAction::WheelDown, MouseAction::WheelDown, MouseAction::WheelUp}, "item 1"},
        {"a list that fits stays", 3, {MouseAction::WheelDown}, "item 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND owner = parent.Create(nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 640, 20 * cell.height});
        HWND combo =
            CreateWindowExA(0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, cell.width, cell.height,
                            20 * cell.width, cell.height, owner, reinterpret_cast<HMENU>(9), nullptr, nullptr);
        for (int i = 0; i < c.items; ++i)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        zx::test::PumpUntilQuiet();
        parent.Take();
        for (MouseAction notch : c.notches)
            zx::display::CurrentDisplay().deliver(
                zx::display::Mouse(notch, zx::display::MouseButton::None, 4 * cell.width, 4 * cell.height));
        zx::test::PumpUntilQuiet();
        EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_NE(ScreenRow(2).find(c.firstShown), std::string::npos) << "the list's first row\n" << ScreenRow(2);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0) << "turning chooses nothing";
        EXPECT_TRUE(parent.TakeMessages({WM_MOUSEWHEEL}).empty()) << "the wheel went no further";
        DestroyWindow(owner);
        zx::test::PumpUntilQuiet();
    }
}

} // namespace
