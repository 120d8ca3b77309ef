// Accelerator tables: keys from the display (with their modifiers) turned
// into commands, menu entries that grey a command silence its key.
#include <gtest/gtest.h>

#include "platform/afx/FrameworkIds.h"
#include "platform/display/Display.h"
#include "platform/windows.h"
#include "res/resource.h"
#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

struct Key {
    const char* name;
    int virtualKey;
    bool shift, control, alt;
};

// The three flags go to the event in the order shift, control, alt, the same order as in Key.
zx::display::KeyDownEvent Press(const Key& key) { return {key.virtualKey, 0, {key.shift, key.control, key.alt}}; }

class AcceleratorTest : public ::testing::Test {
protected:
    // The frame needs the focus, since the display's key presses go to the focused window. The
    // closing call to Commands discards what creation and focusing left in the queue and the
    // record, so a test starts with nothing pending.
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        m_frame = RecordingClass::Get().Create(nullptr, WS_VISIBLE | WS_OVERLAPPEDWINDOW, {0, 0, 320, 160});
        SetFocus(m_frame);
        m_table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
        ASSERT_TRUE(m_table);
        Commands();
    }
    void TearDown() override
    {
        DestroyAcceleratorTable(m_table);
        DestroyWindow(m_frame);
        RecordingClass::Get().Reset();
    }
    // Runs the loop as a frame does and gives the commands that came out.
    std::vector<WORD> Commands()
    {
        // Ends after three empty looks in a row, each followed by a wait of up to 20 ms. Any
        // message sets the count back to 0, so what a key press posts late is still picked up.
        for (int idle = 0; idle < 3;) {
            MSG msg;
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                idle = 0;
                // A translated key has already sent its command to the frame. It must not be
                // dispatched as well, or it would also arrive as an ordinary key.
                if (!TranslateAcceleratorA(m_frame, m_table, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            } else {
                ++idle;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            }
        }
        std::vector<WORD> commands;
        // Take also empties the record, so the next call reports only newer commands.
        for (const zx::test::Received& r : RecordingClass::Get().Take())
            if (r.message == WM_COMMAND && r.window == m_frame) {
                // The high word is 1 for an accelerator and 0 for a menu choice, which tells the
                // two sources apart.
                EXPECT_EQ(HIWORD(r.wParam), 1); // from an accelerator
                commands.push_back(LOWORD(r.wParam));
            }
        return commands;
    }
    HWND m_frame = nullptr;
    HACCEL m_table = nullptr;
};

// Modifiers must match exactly, not just be present: Ctrl+S gives ID_FILE_SAVE, while S alone,
// Ctrl+Shift+S and Ctrl+Alt+S give nothing. One key can also carry several commands: Insert copies
// with Ctrl and pastes with Shift.
TEST_F(AcceleratorTest, EveryKeyOfTheMainTableSendsItsCommandAndNearMissesSendNothing)
{
    struct Case {
        Key key;
        int command; // 0: none
    } cases[] = {
        {{"Ctrl+N", 'N', false, true, false}, ID_FILE_NEW},
        {{"Ctrl+O", 'O', false, true, false}, ID_FILE_OPEN},
        {{"Ctrl+S", 'S', false, true, false}, ID_FILE_SAVE}, // Save, not the menu's Save As
        {{"Ctrl+Z", 'Z', false, true, false}, ID_EDIT_UNDO},
        {{"Ctrl+X", 'X', false, true, false}, ID_EDIT_CUT},
        {{"Ctrl+C", 'C', false, true, false}, ID_EDIT_COPY},
        {{"Ctrl+V", 'V', false, true, false}, ID_EDIT_PASTE},
        {{"Alt+Backspace", VK_BACK, false, false, true}, ID_EDIT_UNDO},
        {{"Shift+Delete", VK_DELETE, true, false, false}, ID_EDIT_CUT},
        {{"Ctrl+Insert", VK_INSERT, false, true, false}, ID_EDIT_COPY},
        {{"Shift+Insert", VK_INSERT, true, false, false}, ID_EDIT_PASTE},
        {{"F6", VK_F6, false, false, false}, ID_NEXT_PANE},
        {{"Shift+F6", VK_F6, true, false, false}, ID_PREV_PANE},
        {{"S alone", 'S', false, false, false}, 0},
        {{"Ctrl+Shift+S", 'S', true, true, false}, 0},
        {{"Ctrl+Alt+S", 'S', false, true, true}, 0},
        {{"Backspace alone", VK_BACK, false, false, false}, 0},
        {{"Insert alone", VK_INSERT, false, false, false}, 0},
        {{"Ctrl+F6", VK_F6, false, true, false}, 0},
    };
    // Each round drains the loop completely, so a stray command would show up under the key that
    // caused it.
    for (const Case& c : cases) {
        zx::display::CurrentDisplay().deliverKeyPress(Press(c.key));
        std::vector<WORD> expected;
        if (c.command)
            expected.push_back(static_cast<WORD>(c.command));
        EXPECT_EQ(Commands(), expected) << c.key.name;
    }
}

// Before a key's command is sent, the popup that holds the command gets WM_INITMENUPOPUP, as if
// the user had opened it. The handler greys Undo at that moment, so Ctrl+Z must yield no command.
TEST_F(AcceleratorTest, AMenuEntryGreyedByItsUpdateSilencesItsKey)
{
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
    ASSERT_TRUE(SetMenu(m_frame, menu));
    HMENU editPopup = GetSubMenu(menu, 1);
    int popupUpdates = 0;
    // As the framework does: an entry nobody handles is greyed on update.
    RecordingClass::Get().OnMessage(WM_INITMENUPOPUP, [&](HWND, WPARAM wp, LPARAM lp) {
        // The message carries the popup in wParam and its position in the low word of lParam; Edit
        // is at position 1, counted from 0.
        if (reinterpret_cast<HMENU>(wp) == editPopup && LOWORD(lp) == 1) {
            ++popupUpdates;
            EnableMenuItem(editPopup, ID_EDIT_UNDO, MF_BYCOMMAND | MF_GRAYED);
        }
        return LRESULT{0};
    });
    zx::display::CurrentDisplay().deliverKeyPress(Press({"Ctrl+Z", 'Z', false, true, false}));
    EXPECT_EQ(Commands(), std::vector<WORD>{});
    // Exactly one update: without it the entry would still be enabled, and the key would have
    // worked.
    EXPECT_EQ(popupUpdates, 1);
    // A key whose command is in no menu is not held up by it.
    zx::display::CurrentDisplay().deliverKeyPress(Press({"Ctrl+S", 'S', false, true, false}));
    EXPECT_EQ(Commands(), std::vector<WORD>{ID_FILE_SAVE});
}

// Works on a table built in memory, so the counts are known: two entries, one a virtual key with
// Ctrl and one a plain character.
TEST(Accelerators, TablesCopyAndRefuseBadHandles)
{
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'A', 7}, {0, 'b', 8}};
    HACCEL table = CreateAcceleratorTableA(entries, 2);
    ASSERT_TRUE(table);
    // With no buffer the call returns the number of entries, which tells a caller how much room to
    // provide.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 2);
    ACCEL copy[2]{};
    EXPECT_EQ(CopyAcceleratorTableA(table, copy, 2), 2);
    EXPECT_EQ(copy[1].cmd, 8);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The handle is dead after the first call, so a second one must fail and set the error checked
    // next.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
    // An empty table is refused, as is a resource id that does not exist.
    EXPECT_FALSE(CreateAcceleratorTableA(entries, 0));
    EXPECT_FALSE(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(4242)));
}

} // namespace
