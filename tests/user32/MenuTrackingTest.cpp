// The frame of a top-level window with the main menu, on the headless cell
// screen: caption and bar as drawn, menus run from the keyboard and the
// mouse, and what the owner hears meanwhile.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/afx/FrameworkIds.h"
#include "platform/display/Display.h"
#include "platform/windows.h"
#include "res/resource.h"
#include "tests/user32/HeadlessWindows.h"

using zx::display::InputEvent;
using zx::display::MouseAction;
using zx::display::MouseButton;
using zx::test::RecordingClass;

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A key pressed and released, or a click part at a cell of the screen.
struct Input {
    std::vector<InputEvent> events;
    Input(std::initializer_list<InputEvent> e) : events(e) {}
};

int CellWidth() { return zx::display::CurrentDisplay().grain().width; }
int CellHeight() { return zx::display::CurrentDisplay().grain().height; }

InputEvent Key(int virtualKey, char character = 0, bool alt = false)
{
    return zx::display::KeyDown(virtualKey, character, {false, false, alt});
}

InputEvent Click(MouseAction action, int column, int row)
{
    return zx::display::Mouse(action, MouseButton::Left, column * CellWidth() + 1, row * CellHeight() + 1);
}

void Deliver(const Input& input)
{
    for (const InputEvent& e : input.events) {
        if (auto* key = std::get_if<zx::display::KeyDownEvent>(&e))
            zx::display::CurrentDisplay().deliverKeyPress(*key);
        else
            zx::display::CurrentDisplay().deliver(e);
    }
}

class MenuTrackingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        m_width = GetSystemMetrics(SM_CXSCREEN);
        m_height = GetSystemMetrics(SM_CYSCREEN);
        m_columns = m_width / CellWidth();
        m_frame = RecordingClass::Get().Create(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, m_width, m_height});
        SetWindowTextA(m_frame, "Zavex");
        m_menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
        SetMenu(m_frame, m_menu);
        SetFocus(m_frame);
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Take();
    }
    void TearDown() override
    {
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        RecordingClass::Get().Reset();
    }
    // Sends the first batch of input in and runs the loop until all is
    // quiet. A menu runs its own loop meanwhile: each time it waits
    // (WM_ENTERIDLE) the screen is kept in `m_screens` and the next batch
    // goes in, so the last batch must close the menu. Gives what the frame
    // heard.
    std::vector<zx::test::Received> Run(std::vector<Input> batches)
    {
        std::size_t next = 1;
        m_screens.clear();
        RecordingClass::Get().OnMessage(WM_ENTERIDLE, [&](HWND, WPARAM wp, LPARAM) {
            EXPECT_EQ(wp, MSGF_MENU);
            m_screens.push_back(zx::display::CurrentDisplay().screen().toString());
            if (next < batches.size())
                Deliver(batches[next++]);
            else
                EndMenu(); // the script ran out with a menu still open
            return LRESULT{0};
        });
        Deliver(batches.front());
        zx::test::PumpUntilQuiet();
        EXPECT_EQ(next, batches.size()) << "input left over";
        std::vector<zx::test::Received> heard;
        for (const zx::test::Received& r : RecordingClass::Get().Take())
            if (r.window == m_frame)
                heard.push_back(r);
        return heard;
    }
    static std::string Row(const std::string& screen, int row)
    {
        std::istringstream lines(screen);
        std::string line;
        for (int i = 0; i <= row && std::getline(lines, line); ++i) {
        }
        return line;
    }
    static std::string Row(int row) { return Row(zx::display::CurrentDisplay().screen().toString(), row); }
    static std::vector<WORD> Ids(const std::vector<zx::test::Received>& heard, UINT message = WM_COMMAND)
    {
        std::vector<WORD> ids;
        for (const zx::test::Received& r : heard)
            if (r.message == message)
                ids.push_back(LOWORD(r.wParam));
        return ids;
    }
    HWND m_frame = nullptr;
    HMENU m_menu = nullptr;
    int m_width = 0, m_height = 0, m_columns = 0;
    std::vector<std::string> m_screens;
};

TEST_F(MenuTrackingTest, CaptionAndBarTakeTheTopRowsAndTheClientAreaStartsBelow)
{
    EXPECT_EQ(Row(0).find("[-] Zavex"), 0u) << Row(0);
    ASSERT_EQ(Row(0).size(), static_cast<std::size_t>(m_columns)); // the close box ends the row
    EXPECT_EQ(Row(0).substr(static_cast<std::size_t>(m_columns - 3)), "[X]");
    EXPECT_EQ(Row(1), " File  Edit  View  Help");
    // A cell has no reliable underline: the marked letter has a colour of
    // its own instead, and no cell of the bar is underlined.
    const auto& screen = zx::display::CurrentDisplay().screen();
    EXPECT_EQ(screen.cell(1, 1).foreground, RGB(128, 0, 0)) << "the F of File";
    EXPECT_EQ(screen.cell(2, 1).foreground, GetSysColor(COLOR_MENUTEXT));
    for (int column = 0; column < 24; ++column)
        EXPECT_EQ(screen.cell(column, 1).attributes, 0) << column;
    RECT client;
    GetClientRect(m_frame, &client);
    EXPECT_EQ(client.bottom, m_height - 2 * CellHeight());
    POINT origin{0, 0};
    ClientToScreen(m_frame, &origin);
    EXPECT_EQ(origin.y, 2 * CellHeight());
    SetMenu(m_frame, nullptr); // the bar's row goes back to the client area
    RECT without;
    GetClientRect(m_frame, &without);
    EXPECT_EQ(without.bottom, m_height - CellHeight());
}

TEST_F(MenuTrackingTest, KeyboardWalksAPopupTellsEachEntryAndChoosesWithEnter)
{
    // F10 highlights File; Down opens it; Down skips the separator onto the
    // greyed entry, where Enter does nothing; Down onto Exit; Enter.
    auto heard = Run({{Key(VK_F10)}, {Key(VK_DOWN)}, {Key(VK_DOWN)}, {Key(VK_RETURN)}, {Key(VK_DOWN), Key(VK_RETURN)}});
    ASSERT_GE(m_screens.size(), 2u);
    const std::string& open = m_screens[1];
    // A frame of lines round the entries; each separator a whole line that
    // meets both sides of it.
    const std::string across = Repeat("\xE2\x94\x80", 22);
    const std::vector<std::string> popup = {
        "\xE2\x94\x8C" + across + "\xE2\x94\x90", "\xE2\x94\x82  Save As      Ctrl+S \xE2\x94\x82",
        "\xE2\x94\x9C" + across + "\xE2\x94\xA4", "\xE2\x94\x82  Recent File         \xE2\x94\x82",
        "\xE2\x94\x9C" + across + "\xE2\x94\xA4", "\xE2\x94\x82  Exit                \xE2\x94\x82",
        "\xE2\x94\x94" + across + "\xE2\x94\x98",
    };
    for (std::size_t i = 0; i < popup.size(); ++i)
        EXPECT_EQ(Row(open, 2 + static_cast<int>(i)), popup[i]) << open;

    std::vector<UINT> order;
    for (const auto& r : heard)
        if (r.message == WM_ENTERMENULOOP || r.message == WM_INITMENU || r.message == WM_INITMENUPOPUP)
            order.push_back(r.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP}));
    EXPECT_EQ(Ids(heard, WM_MENUSELECT), (std::vector<WORD>{0, ID_FILE_SAVE_AS, ID_FILE_MRU_FILE1, ID_APP_EXIT, 0}));
    for (const auto& r : heard)
        if (r.message == WM_MENUSELECT && LOWORD(r.wParam) == ID_FILE_MRU_FILE1) {
            EXPECT_TRUE(HIWORD(r.wParam) & MF_GRAYED);
        }
    // The last WM_MENUSELECT says the menu closed: no menu, flags 0xFFFF.
    const auto closing = std::find_if(heard.rbegin(), heard.rend(), [](auto& r) { return r.message == WM_MENUSELECT; });
    ASSERT_NE(closing, heard.rend());
    EXPECT_EQ(HIWORD(closing->wParam), 0xFFFF);
    EXPECT_EQ(closing->lParam, 0);
    EXPECT_EQ(Ids(heard), std::vector<WORD>{ID_APP_EXIT});
    EXPECT_EQ(Row(1), " File  Edit  View  Help"); // the popup and the highlight are gone
    EXPECT_EQ(Row(2), "");
}

TEST_F(MenuTrackingTest, AltLettersOpenAndChooseAndEscapeClosesOneLevelAtATime)
{
    // Alt+V opens View, A chooses Auto Scroll; its check mark shows.
    auto heard = Run({{Key('V', 'v', true)}, {Key('A', 'a')}});
    EXPECT_EQ(Ids(heard), std::vector<WORD>{ID_VIEW_AUTOSCROLL});
    ASSERT_FALSE(m_screens.empty());
    // The popup hangs below its title, which starts at column 12; its
    // entries start inside its frame.
    EXPECT_EQ(Row(m_screens[0], 3), std::string(12, ' ') + "\xE2\x94\x82  Toolbar     \xE2\x94\x82") << m_screens[0];
    EXPECT_EQ(Row(m_screens[0], 5), std::string(12, ' ') + "\xE2\x94\x82\xE2\x9C\x93 Auto Scroll \xE2\x94\x82")
        << m_screens[0];
    // Alt+E opens Edit; Escape goes back to the bar, Escape again ends.
    heard = Run({{Key('E', 'e', true)}, {Key(VK_ESCAPE)}, {Key(VK_ESCAPE)}});
    EXPECT_TRUE(Ids(heard).empty());
    EXPECT_EQ(Ids(heard, WM_EXITMENULOOP).size(), 1u);
    ASSERT_EQ(m_screens.size(), 2u);
    EXPECT_EQ(Row(m_screens[1], 2), "") << "after one Escape only the bar's title stays lit";
    // Right goes on to Edit's popup, Left back to File's; a letter no entry has does nothing.
    heard = Run({{Key('F', 'f', true)}, {Key(VK_RIGHT)}, {Key(VK_LEFT)}, {Key('Q', 'q')}, {Key('X', 'x')}});
    EXPECT_EQ(Ids(heard), std::vector<WORD>{ID_APP_EXIT});
    std::vector<HMENU> popups;
    for (const auto& r : heard)
        if (r.message == WM_INITMENUPOPUP)
            popups.push_back(reinterpret_cast<HMENU>(r.wParam));
    EXPECT_EQ(popups, (std::vector<HMENU>{GetSubMenu(m_menu, 0), GetSubMenu(m_menu, 1), GetSubMenu(m_menu, 0)}));
}

TEST_F(MenuTrackingTest, ASubmenuOpensBesideItsEntryWithItsFirstEntryLevelWithIt)
{
    HMENU bar = CreateMenu(), go = CreatePopupMenu(), more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, 7, "&Deep");
    AppendMenuA(go, MF_STRING, 5, "&Near");
    AppendMenuA(go, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(go), "&Go");
    SetMenu(m_frame, bar);
    DestroyMenu(m_menu);
    m_menu = bar;
    auto heard = Run({{Key('G', 'g', true)}, {Key(VK_DOWN)}, {Key(VK_RIGHT)}, {Key(VK_RETURN)}});
    EXPECT_EQ(Ids(heard), std::vector<WORD>{7});
    ASSERT_EQ(m_screens.size(), 3u);
    const std::string& open = m_screens[2];
    // Go's popup from row 2, More on row 4; the submenu right of it.
    const std::string across = Repeat("\xE2\x94\x80", 7);
    const std::vector<std::string> popups = {
        "\xE2\x94\x8C" + across + "\xE2\x94\x90",
        "\xE2\x94\x82  Near \xE2\x94\x82\xE2\x94\x8C" + across + "\xE2\x94\x90",
        "\xE2\x94\x82  More>\xE2\x94\x82\xE2\x94\x82  Deep \xE2\x94\x82",
        "\xE2\x94\x94" + across + "\xE2\x94\x98\xE2\x94\x94" + across + "\xE2\x94\x98",
    };
    for (std::size_t i = 0; i < popups.size(); ++i)
        EXPECT_EQ(Row(open, 2 + static_cast<int>(i)), popups[i]) << open;
}

TEST_F(MenuTrackingTest, AnEntryGreyedOnUpdateCannotBeChosen)
{
    HMENU edit = GetSubMenu(m_menu, 1);
    RecordingClass::Get().OnMessage(WM_INITMENUPOPUP, [&](HWND, WPARAM wp, LPARAM) {
        if (reinterpret_cast<HMENU>(wp) == edit)
            for (UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
                EnableMenuItem(edit, id, MF_BYCOMMAND | MF_GRAYED);
        return LRESULT{0};
    });
    auto heard = Run({{Key('E', 'e', true)}, {Key(VK_RETURN)}, {Key('C', 'c')}, {Key(VK_ESCAPE), Key(VK_ESCAPE)}});
    EXPECT_TRUE(Ids(heard).empty());
}

TEST_F(MenuTrackingTest, MouseOpensATitleAndReleasingOnAnEntryChoosesIt)
{
    // "Help" is at columns 19 to 22 of the bar row; its popup opens below,
    // its one entry under the frame's top line. The title's own release
    // keeps the menu open, and a click on the frame chooses nothing.
    auto heard = Run({{Click(MouseAction::Press, 20, 1), Click(MouseAction::Release, 20, 1)},
                      {Click(MouseAction::Press, 22, 2), Click(MouseAction::Release, 22, 2)},
                      {Click(MouseAction::Press, 22, 3), Click(MouseAction::Release, 22, 3)}});
    EXPECT_EQ(Ids(heard), std::vector<WORD>{ID_APP_ABOUT});
    // A press outside any menu closes it and goes nowhere else.
    heard = Run({{Click(MouseAction::Press, 2, 1), Click(MouseAction::Release, 2, 1)},
                 {Click(MouseAction::Press, 40, 12), Click(MouseAction::Release, 40, 12)}});
    EXPECT_TRUE(Ids(heard).empty());
    for (const auto& r : heard)
        EXPECT_NE(r.message, WM_LBUTTONDOWN);
}

TEST_F(MenuTrackingTest, SystemMenuTellsItsIdsAndBothItAndTheCloseBoxClose)
{
    // Alt+Space opens the system menu on Restore; Up wraps to Close.
    auto heard = Run({{Key(VK_SPACE, ' ', true)}, {Key(VK_UP)}, {Key(VK_ESCAPE)}});
    EXPECT_EQ(Ids(heard, WM_MENUSELECT), (std::vector<WORD>{SC_RESTORE, SC_CLOSE, 0}));
    for (const auto& r : heard)
        if (r.message == WM_MENUSELECT && HIWORD(r.wParam) != 0xFFFF) {
            EXPECT_TRUE(HIWORD(r.wParam) & MF_SYSMENU);
        }
    RecordingClass::Get().OnMessage(WM_CLOSE, [](HWND, WPARAM, LPARAM) { return LRESULT{0}; });
    heard = Run({{Key(VK_SPACE, ' ', true)}, {Key('C', 'c')}});
    EXPECT_EQ(Ids(heard, WM_SYSCOMMAND), (std::vector<WORD>{SC_KEYMENU, SC_CLOSE}));
    EXPECT_EQ(Ids(heard, WM_CLOSE).size(), 1u);
    const int box = m_columns - 2;
    heard = Run({{Click(MouseAction::Press, box, 0), Click(MouseAction::Release, box, 0)}});
    EXPECT_EQ(Ids(heard, WM_CLOSE).size(), 1u);
    // A press on the box released elsewhere does nothing.
    heard = Run({{Click(MouseAction::Press, box, 0), Click(MouseAction::Release, 40, 0)}});
    EXPECT_TRUE(Ids(heard, WM_CLOSE).empty());
}

TEST_F(MenuTrackingTest, APopupAtAPointGivesOrPostsTheChosenIdAndNothingWhenClosed)
{
    constexpr UINT kCopy = 101, kSave = 102;
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, kCopy, "&Copy");
    AppendMenuA(popup, MF_STRING, kSave, "&Save");
    struct Case {
        const char* what;
        UINT flags;
        std::vector<Input> keys;
        BOOL result;
        std::vector<WORD> posted;
    };
    const Case cases[] = {
        {"Down and Enter, the id returned", TPM_RETURNCMD, {{Key(VK_DOWN)}, {Key(VK_RETURN)}}, kCopy, {}},
        {"a marked letter, the id returned", TPM_RETURNCMD, {{Key('S', 's')}}, kSave, {}},
        {"a marked letter, the command posted", TPM_LEFTALIGN, {{Key('S', 's')}}, TRUE, {kSave}},
        {"a marked letter, no notification asked for", TPM_NONOTIFY, {{Key('S', 's')}}, TRUE, {}},
        {"Escape, no id", TPM_RETURNCMD, {{Key(VK_ESCAPE)}}, 0, {}},
        {"Escape, nothing posted", TPM_LEFTALIGN, {{Key(VK_ESCAPE)}}, FALSE, {}},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        m_screens.clear();
        RecordingClass::Get().OnMessage(WM_ENTERIDLE, [&](HWND, WPARAM wp, LPARAM) {
            EXPECT_EQ(wp, MSGF_MENU);
            m_screens.push_back(zx::display::CurrentDisplay().screen().toString());
            if (next < c.keys.size())
                Deliver(c.keys[next++]);
            else
                EndMenu();
            return LRESULT{0};
        });
        EXPECT_EQ(TrackPopupMenu(popup, c.flags, 10 * CellWidth(), 5 * CellHeight(), 0, m_frame, nullptr), c.result)
            << c.what;
        EXPECT_EQ(next, c.keys.size()) << c.what << ": input left over";
        zx::test::PumpUntilQuiet();
        std::vector<zx::test::Received> heard;
        for (const zx::test::Received& r : RecordingClass::Get().Take())
            if (r.window == m_frame)
                heard.push_back(r);
        EXPECT_EQ(Ids(heard), c.posted) << c.what;
    }
    // The popup's frame hangs from the point it was given, the first entry
    // inside it.
    ASSERT_FALSE(m_screens.empty());
    EXPECT_EQ(Row(m_screens[0], 5).find("\xE2\x94\x8C"), 10u) << m_screens[0];
    EXPECT_EQ(Row(m_screens[0], 6).find("\xE2\x94\x82  Copy"), 10u) << m_screens[0];

    EXPECT_FALSE(TrackPopupMenu(nullptr, TPM_RETURNCMD, 0, 0, 0, m_frame, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    DestroyMenu(popup);
}

} // namespace
