// The edit field and the list box: their models as tables of cases, and
// the windows on the headless display, fed with keys.
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/user32/EditControl.h"
#include "platform/user32/EditModel.h"
#include "platform/user32/ListBoxControl.h"
#include "platform/user32/ListBoxModel.h"
#include "platform/user32/dialogs.h"
#include "platform/user32/extensions.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

using zx::user32::EditModel;
using zx::user32::ListBoxGeometry;
using zx::user32::ListBoxModel;

// One edit step of a case.
enum class Op { Type, Back, Del, Left, ShiftLeft, Home, ShiftEnd, All };
// Only Type reads text; the default lets the other steps be written as {Op::Left}.
struct EditStep {
    Op op;
    const char* text = "";
};

std::string Apply(EditModel& m, std::initializer_list<EditStep> steps)
{
    for (const EditStep& s : steps) {
        switch (s.op) {
        case Op::Type:
            m.insert(s.text);
            break;
        case Op::Back:
            m.backspace();
            break;
        case Op::Del:
            m.deleteForward();
            break;
        case Op::Left:
            m.moveLeft(false);
            break;
        case Op::ShiftLeft:
            m.moveLeft(true);
            break;
        case Op::Home:
            m.moveTo(0, false);
            break;
        case Op::ShiftEnd:
            m.moveTo(m.length(), true);
            break;
        case Op::All:
            m.selectAll();
            break;
        }
    }
    return m.text();
}

TEST(EditModel, EditingOperations)
{
    struct Case {
        const char* what;
        std::initializer_list<EditStep> steps;
        const char* text;
        int caret;
    } cases[] = {
        {"typing appends", {{Op::Type, "abc"}}, "abc", 3},
        {"insertion at the caret", {{Op::Type, "ac"}, {Op::Left}, {Op::Type, "b"}}, "abc", 2},
        {"backspace before the caret", {{Op::Type, "abc"}, {Op::Left}, {Op::Back}}, "ac", 1},
        {"backspace at the start does nothing", {{Op::Type, "a"}, {Op::Home}, {Op::Back}}, "a", 0},
        {"delete after the caret", {{Op::Type, "abc"}, {Op::Home}, {Op::Del}}, "bc", 0},
        {"delete at the end does nothing", {{Op::Type, "ab"}, {Op::Del}}, "ab", 2},
        {"a selection is replaced by typing",
         {{Op::Type, "abcd"}, {Op::ShiftLeft}, {Op::ShiftLeft}, {Op::Type, "X"}},
         "abX",
         3},
        {"backspace erases the selection", {{Op::Type, "abcd"}, {Op::Home}, {Op::ShiftEnd}, {Op::Back}}, "", 0},
        {"select all then type", {{Op::Type, "old"}, {Op::All}, {Op::Type, "new"}}, "new", 3},
        {"left steps over a whole character", {{Op::Type, "a\xC3\xA9"}, {Op::Left}, {Op::Type, "x"}}, "ax\xC3\xA9", 2},
        {"backspace erases a whole character", {{Op::Type, "a\xE2\x82\xAC"}, {Op::Back}}, "a", 1},
        {"delete erases a whole character",
         {{Op::Type, "\xC3\xA9"
                     "a"},
          {Op::Home},
          {Op::Del}},
         "a",
         0},
        {"shift-left selects a whole character",
         {{Op::Type, "ab\xE2\x82\xAC"}, {Op::ShiftLeft}, {Op::Type, "x"}},
         "abx",
         3},
        {"control characters are not typed",
         {{Op::Type, "a\tb\r\n\x01"
                     "c"}},
         "abc",
         3},
    };
    for (const Case& c : cases) {
        EditModel m;
        EXPECT_EQ(Apply(m, c.steps), c.text) << c.what;
        EXPECT_EQ(m.caret(), c.caret) << c.what;
    }
}

TEST(EditModel, LimitAndScroll)
{
    EditModel m;
    m.setLimit(5);
    m.insert("abcdefg");
    EXPECT_EQ(m.text(), "abcde") << "a paste is cut at the limit";
    m.selectAll();
    m.insert("xy");
    EXPECT_EQ(m.text(), "xy") << "the selection makes room";

    EditModel bytes;
    bytes.setLimit(4);
    bytes.insert("a\xC3\xA9\xC3\xA9");
    EXPECT_EQ(bytes.text(), "a\xC3\xA9") << "the limit counts bytes and cuts between characters";
    bytes.setText("\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(bytes.text(), "\xE2\x82\xAC");
    bytes.setText("\xC3\xA9\xC3\xA9\xC3\xA9");
    bytes.setLimit(3);
    EXPECT_EQ(bytes.text(), "\xC3\xA9");
    bytes.setSelection(1, 1);
    EXPECT_EQ(bytes.caret(), 0) << "a position inside a character goes to its start";

    EditModel wide;
    wide.insert("0123456789");
    wide.keepCaretVisible(4);
    EXPECT_EQ(wide.scroll(), 7) << "the caret after the last character stays in view";
    wide.moveTo(2, false);
    wide.keepCaretVisible(4);
    EXPECT_EQ(wide.scroll(), 2);
    EXPECT_EQ(wide.positionAt(1), 3);
    EXPECT_EQ(wide.positionAt(99), 10);
}

TEST(EditModel, TypedBytesAreInsertedAsWholeCharacters)
{
    struct Case {
        const char* what;
        std::string_view bytes;
        const char* text;
    } cases[] = {
        {"ASCII at once", "ab", "ab"},
        {"the bytes of a character together", "x\xC3\xA9\xE2\x82\xAC", "x\xC3\xA9\xE2\x82\xAC"},
        {"a stray continuation is dropped",
         "\xA9"
         "a",
         "a"},
        {"a character cut short is dropped", "\xE2\x82z", "z"},
        {"a byte that starts nothing is dropped", "\xFFq", "q"},
        {"an overlong form is dropped", "\xC0\xAFo", "o"},
    };
    for (const Case& c : cases) {
        EditModel m;
        for (char byte : c.bytes)
            m.type(byte);
        EXPECT_EQ(m.text(), c.text) << c.what;
        EXPECT_EQ(m.caret(), m.length()) << c.what;
    }
    EditModel m;
    EXPECT_FALSE(m.type('\xC3'));
    EXPECT_EQ(m.length(), 0) << "half a character is held back";
    EXPECT_TRUE(m.type('\xA9'));
}

TEST(EditModel, WideCharactersTakeTheirCells)
{
    // Each of "日日日日" takes two cells of a field five wide.
    const zx::user32::WidthOf cells = [](std::string_view c) { return c.size() == 3 ? 2 : 1; };
    EditModel m;
    m.insert("\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5");
    m.keepCaretVisible(5, cells);
    EXPECT_EQ(m.scroll(), 6) << "two characters and the caret's cell after them";
    EXPECT_EQ(m.positionAt(0, cells), 6);
    EXPECT_EQ(m.positionAt(1, cells), 9) << "the right half of a character stands after it";
    EXPECT_EQ(m.positionAt(2, cells), 9);
    EXPECT_EQ(m.positionAt(4, cells), 12);
    m.moveTo(3, false);
    m.keepCaretVisible(5, cells);
    EXPECT_EQ(m.scroll(), 3);
}

// A proportional font: "i" 2 pixels, "m" 8, "é" 6 (two bytes), others 5.
int Advance(std::string_view c) { return c == "i" ? 2 : c == "m" ? 8 : c == "\xC3\xA9" ? 6 : 5; }

TEST(EditModel, ProportionalTextIsPlacedByTheAdvanceOfEachCharacter)
{
    const zx::user32::WidthOf advance = Advance;
    EditModel m;
    m.insert("mi\xC3\xA9x"); // m at 0, i at 8, é at 10, x at 16, the end at 21
    const struct {
        int position;
        int offset;
    } places[] = {{0, 0}, {1, 8}, {2, 10}, {4, 16}, {5, 21}, {3, 10}};
    for (const auto& p : places)
        EXPECT_EQ(m.offsetOf(p.position, advance), p.offset) << "position " << p.position;
    const struct {
        int offset;
        int position;
    } clicks[] = {{0, 0}, {3, 0}, {4, 1}, {8, 1}, {9, 2}, {12, 2}, {13, 4}, {18, 4}, {19, 5}, {99, 5}, {-3, 0}};
    for (const auto& c : clicks)
        EXPECT_EQ(m.positionAt(c.offset, advance), c.position) << "a click " << c.offset << " pixels in";
    // The selection's band runs from its first character's start to its last one's end.
    m.setSelection(1, 4);
    EXPECT_EQ(m.offsetOf(m.selectionStart(), advance), 8);
    EXPECT_EQ(m.offsetOf(m.selectionEnd(), advance), 16);
}

TEST(EditModel, AThinCaretScrollsByPixels)
{
    const zx::user32::WidthOf advance = Advance;
    EditModel m;
    m.insert("mmmmi"); // 34 pixels in a field of 20
    m.keepCaretVisible(20, advance, 1);
    EXPECT_EQ(m.scroll(), 2) << "\"mmi\" (18) and the caret (1) fit, a third m would not";
    EXPECT_EQ(m.offsetOf(m.caret(), advance), 18);
    EXPECT_EQ(m.offsetOf(0, advance), -16) << "characters scrolled away lie before the field";
    m.moveTo(1, false);
    m.keepCaretVisible(20, advance, 1);
    EXPECT_EQ(m.scroll(), 1) << "moving back before the first shown character brings it in";
    m.moveTo(5, false);
    m.keepCaretVisible(20, advance, 1);
    EXPECT_EQ(m.scroll(), 2);
}

TEST(ListBoxModel, ItemsSelectionAndPaging)
{
    ListBoxModel m;
    // Position -1 with the last argument true lets the sort order choose the place, which gives
    // Apple, fig, pear.
    for (const char* text : {"pear", "Apple", "fig"})
        m.insert(-1, text, true);
    EXPECT_EQ(m.item(0)->text, "Apple") << "sorted without case";
    EXPECT_EQ(m.item(2)->text, "pear");
    // With sorting off the given index is used as it is, and the result is where the item landed:
    // Apple, first, fig, pear.
    EXPECT_EQ(m.insert(1, "first", false), 1);
    // This selects "fig" at 2. Removing "Apple" at 0 shifts the rest up, so the selection must go
    // to 1 to stay on "fig".
    EXPECT_TRUE(m.select(2));
    EXPECT_TRUE(m.remove(0));
    EXPECT_EQ(m.current(), 1) << "the current item follows a removal before it";
    // A bad index is refused and also clears the selection; the old one is not kept.
    EXPECT_FALSE(m.select(9));
    EXPECT_EQ(m.current(), -1);
    // The list is now first, fig, pear. The search compares beginnings without case and starts
    // after the given index, so -1 starts at the top.
    EXPECT_EQ(m.find("p", -1), 2);
    // Starting after 0, "fig" at 1 is met before "first" at 0.
    EXPECT_EQ(m.find("F", 0), 1) << "the next match after the current item, wrapping";
    EXPECT_EQ(m.find("z", 0), -1);

    ListBoxModel many;
    for (int i = 0; i < 20; ++i)
        many.insert(-1, std::to_string(i), false);
    many.keepVisible(12, 5);
    // Item 12 becomes the last of five rows: 12 - 5 + 1 = 8. An item above the top, as 3 is next,
    // becomes the top itself.
    EXPECT_EQ(many.top(), 8);
    many.keepVisible(3, 5);
    EXPECT_EQ(many.top(), 3);
    many.setTop(99, 5);
    // The top stops where the last page is full: 20 - 5 = 15.
    EXPECT_EQ(many.top(), 15);
    // Rows 16 high in a height of 80 make five. A y of 33 lies in row 2, so with the top at 15 it
    // hits item 17; a y of 79 lies in row 4, and 18 + 4 = 22 is past the 20 items.
    ListBoxGeometry g{16, 80};
    EXPECT_EQ(g.rowsPerPage(), 5);
    EXPECT_EQ(g.itemAt(33, 15, 20), 17);
    EXPECT_EQ(g.itemAt(79, 18, 20), -1) << "below the last item";
}

TEST(ListBoxModel, ScrollRequestsMoveTheTopWithinTheItems)
{
    constexpr int kRows = 5;
    constexpr int kCount = 20;
    constexpr int kLastPage = kCount - kRows; // the top that shows the last item at the bottom
    // The thumb value counts only for the thumb codes; the other cases pass 0. The result is held
    // between 0 and the last page whatever the code, so even SB_ENDSCROLL brings a top of 18 back
    // to 15. With fewer items than rows the last page would be negative, and 0 wins.
    struct Case {
        const char* what;
        int code;
        int top;
        int thumb;
        int count;
        int expected;
    } cases[] = {
        {"a line down", SB_LINEDOWN, 4, 0, kCount, 5},
        {"a line up", SB_LINEUP, 4, 0, kCount, 3},
        {"no line above the first item", SB_LINEUP, 0, 0, kCount, 0},
        {"no line below the last page", SB_LINEDOWN, kLastPage, 0, kCount, kLastPage},
        {"a page down", SB_PAGEDOWN, 2, 0, kCount, 2 + kRows},
        {"a page down stops at the last page", SB_PAGEDOWN, 12, 0, kCount, kLastPage},
        {"a page up stops at the first item", SB_PAGEUP, 3, 0, kCount, 0},
        {"to the top", SB_TOP, 9, 0, kCount, 0},
        {"to the bottom shows the last page", SB_BOTTOM, 0, 0, kCount, kLastPage},
        {"the thumb dragged", SB_THUMBTRACK, 0, 11, kCount, 11},
        {"the thumb let go past the end", SB_THUMBPOSITION, 0, 99, kCount, kLastPage},
        {"the thumb before the start", SB_THUMBTRACK, 5, -3, kCount, 0},
        {"the end of a scroll moves nothing", SB_ENDSCROLL, 9, 0, kCount, 9},
        {"a top past the last page comes back to it", SB_ENDSCROLL, 18, 0, kCount, kLastPage},
        {"items that fit never scroll", SB_PAGEDOWN, 0, 0, kRows - 2, 0},
        {"an empty list stays at its start", SB_BOTTOM, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zx::user32::TopAfterScroll(c.code, c.top, c.thumb, kRows, c.count), c.expected) << c.what;

    // A positive delta scrolls up, three rows for each WHEEL_DELTA, under the same bounds: from 14
    // a notch down would give 17 and stops at 15.
    struct Turn {
        const char* what;
        int delta;
        int top;
        int expected;
    } turns[] = {
        {"a notch away from the user scrolls up three rows", WHEEL_DELTA, 6, 3},
        {"a notch towards the user scrolls down three rows", -WHEEL_DELTA, 6, 9},
        {"two notches at once, six rows", -2 * WHEEL_DELTA, 6, 12},
        {"no further up than the first item", WHEEL_DELTA, 1, 0},
        {"no further down than the last page", -WHEEL_DELTA, 14, kLastPage},
        {"no turn, no move", 0, 6, 6},
    };
    for (const Turn& t : turns)
        EXPECT_EQ(zx::user32::TopAfterWheel(t.delta, t.top, kRows, kCount), t.expected) << t.what;
}

// Feeds the key in at the display instead of sending a message to the window, so the focus decides
// who gets it. The caller has to pump before looking at the result.
void Key(int virtualKey, char character = 0, bool shift = false)
{
    zx::display::CurrentDisplay().deliverKeyPress({virtualKey, character, {.shift = shift}});
}

// Rows count from 0, and the row asked for must be one the screen has.
std::string ScreenRow(int row)
{
    std::string screen = zx::display::CurrentDisplay().screen().toString();
    std::size_t start = 0;
    // Each pass moves start just past the next line break.
    for (int i = 0; i < row; ++i)
        start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}

TEST(EditWindow, KeysEditTheTextAndTheScreenShowsIt)
{
    // CreateWindowExA needs the edit class to be registered already.
    zx::user32::RegisterDialogClasses();
    auto& parent = zx::test::RecordingClass::Get();
    HWND owner = parent.Create(nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 640, 64});
    // One cell in from the left of the second row: the field covers whole cells.
    const auto cell = zx::display::CurrentDisplay().grain();
    // For a child window the menu argument is its control id; the 7 comes back in the low word of
    // the WM_COMMAND wParam below.
    HWND edit = CreateWindowExA(0, WC_EDITA, "trace.txt", WS_CHILD | WS_VISIBLE, cell.width, cell.height,
                                20 * cell.width, cell.height, owner, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    // 0 to -1 selects the whole text, so the first key replaces "trace.txt".
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // Throws away what the parent has logged up to here, so that only the keys below are counted.
    parent.Take();
    // The virtual key of a letter is its capital; the character is what gets typed.
    for (char c : std::string("run"))
        Key(std::toupper(c), c);
    // Shift+Left selects the "n" and the backspace then erases that selection, so the two keys
    // make one change together.
    Key(VK_LEFT, 0, true);
    Key(VK_BACK, '\b');
    zx::test::PumpUntilQuiet();
    char text[32];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "ru");
    // The leading blank is the cell left of the field, which starts one column in.
    EXPECT_EQ(ScreenRow(1), " ru") << "nothing of the old text is left";
    int changes = 0;
    for (const auto& r : parent.Take())
        if (r.message == WM_COMMAND && HIWORD(r.wParam) == EN_CHANGE && LOWORD(r.wParam) == 7)
            ++changes;
    EXPECT_EQ(changes, 4) << "three characters and a backspace";
    DestroyWindow(owner);
}

TEST(EditWindow, TypedUtf8IsShownAndEditedByCharacters)
{
    zx::user32::RegisterDialogClasses();
    auto& parent = zx::test::RecordingClass::Get();
    HWND owner = parent.Create(nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 640, 64});
    const auto cell = zx::display::CurrentDisplay().grain();
    HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, cell.width, cell.height, 20 * cell.width,
                                cell.height, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    // As the terminal delivers them: a byte of UTF-8 a character event.
    for (char byte : std::string_view("caf\xC3\xA9!\xE6\x97\xA5"))
        zx::display::CurrentDisplay().deliver(zx::display::Character(byte));
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(ScreenRow(1), " caf\xC3\xA9!\xE6\x97\xA5");
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_BACK, '\b');
    Key(VK_DELETE);
    zx::test::PumpUntilQuiet();
    char text[32];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "ca!\xE6\x97\xA5");
    EXPECT_EQ(ScreenRow(1), " ca!\xE6\x97\xA5");
    DestroyWindow(owner);
}

// On a terminal the caret is a reversed cell, after the text too: a field
// five cells wide shows the last four characters of "abcdef" and the caret.
TEST(EditWindow, TheCaretAfterAFullFieldIsAWholeCell)
{
    zx::user32::RegisterDialogClasses();
    auto& parent = zx::test::RecordingClass::Get();
    HWND owner = parent.Create(nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 640, 64});
    const auto cell = zx::display::CurrentDisplay().grain();
    HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, cell.width, cell.height, 5 * cell.width,
                                cell.height, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    for (char c : std::string("abcdef"))
        Key(std::toupper(c), c);
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(ScreenRow(1), " cdef");
    EXPECT_EQ(zx::display::CurrentDisplay().screen().cell(5, 1).background, GetSysColor(COLOR_HIGHLIGHT))
        << "the caret's cell";
    EXPECT_EQ(zx::display::CurrentDisplay().screen().cell(4, 1).background, GetSysColor(COLOR_WINDOW));
    DestroyWindow(owner);
}

} // namespace
