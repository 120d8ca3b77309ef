// Commands of the main frame: which are offered where, enabled, checked,
// prompted and reached by keys.
#include "platform/afx/FrameworkIds.h"
#include "platform/user32/menus.h"
#include "tests/frame/FrameHarness.h"

namespace {

using namespace frame_test;

// Asks the toolbar control for its button state and runs no update handler itself, so the answer
// is as old as the last idle update. Change a flag of the view, call Pump, then ask.
BOOL ButtonEnabled(UINT id) { return static_cast<BOOL>(Frame().m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, id)); }

// Finds a popup of the frame's menu bar by its exact title, ampersand included: "&File" matches,
// while "File" would give nullptr.
HMENU Popup(const char* title)
{
    HMENU bar = GetMenu(Frame().m_hWnd);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        // The buffer holds 63 characters and the terminator; a longer title would be cut before
        // the comparison.
        char text[64] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == title)
            return GetSubMenu(bar, i);
    }
    return nullptr;
}

// The popup's entries as a user sees them when it opens: greyed, checked.
std::vector<std::string> OpenPopup(const char* title)
{
    HMENU popup = Popup(title);
    // This message, sent as a menu is about to open, makes the frame run the update handlers over
    // the popup's entries. Without it the states read below would be left over from before.
    Frame().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    std::vector<std::string> entries;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        // Separators carry no text, so they are left out to keep empty strings from the expected
        // lists.
        if (state & MF_SEPARATOR)
            continue;
        char text[64] = {};
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::string entry = text;
        // The marks go on in a fixed order, greyed before checked. The tests compare whole
        // strings, so the order matters for an entry that has both.
        if (state & MF_GRAYED)
            entry += " [greyed]";
        if (state & MF_CHECKED)
            entry += " [checked]";
        entries.push_back(entry);
    }
    return entries;
}

// Copied into a std::string, so the caller keeps the text as it was when asked, even after the
// pane changes.
std::string MessagePane() { return static_cast<LPCSTR>(Frame().m_wndStatusBar.GetPaneText(0)); }

TEST_F(FrameTest, ToolbarButtonsFollowTheUpdateRulesOnIdle)
{
    // No Pump is needed first: SetUp has pumped since the frame was created, with m_bRunning still
    // FALSE.
    EXPECT_TRUE(ButtonEnabled(ID_TRACE_START));
    EXPECT_FALSE(ButtonEnabled(ID_TRACE_STOP));
    // The view has update handlers for Start and Stop but none for Filter or Clear. A command
    // without one is enabled as long as something on its route handles it.
    for (UINT always : {ID_FILE_SAVE, ID_TRACE_FILTER, ID_TRACE_CLEAR, ID_APP_ABOUT})
        EXPECT_TRUE(ButtonEnabled(always)) << always;
    // The flag is set directly instead of sending ID_TRACE_START, so the buttons change through
    // the idle update in Pump and not through a command.
    View().m_bRunning = TRUE;
    Pump();
    EXPECT_FALSE(ButtonEnabled(ID_TRACE_START));
    EXPECT_TRUE(ButtonEnabled(ID_TRACE_STOP));
    EXPECT_EQ(MessagePane(), "Ready");
}

// The pane after the message pane shows what the view says of its capture,
// stays empty while all is well, and leaves "Ready" alone.
TEST_F(FrameTest, TheCapturePaneShowsTheViewsLossesBesideTheMessagePane)
{
    CStatusBar& bar = Frame().m_wndStatusBar;
    // The checks below address the pane by index 1, so a different order of panes ends the test
    // here.
    ASSERT_EQ(bar.CommandToIndex(ID_INDICATOR_CAPTURE), 1);
    EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_INDICATOR_CAPS));
    EXPECT_EQ(bar.GetPaneText(1), "") << "its width text never shows";
    Pump();
    EXPECT_EQ(bar.GetPaneText(1), "");
    // Each text travels from m_captureHealth through OnUpdateCaptureHealth during Pump. The empty
    // string comes last to show that the pane clears again after a loss.
    for (const char* text : {"lost 12,345", "lost 12,345; 2.1 s behind", "capture lost 12,345", ""}) {
        View().m_captureHealth = text;
        Pump();
        EXPECT_EQ(bar.GetPaneText(1), text);
        EXPECT_EQ(MessagePane(), "Ready") << text;
    }
    // The rounds above read what the bar stores; this one looks for the text among the painted
    // rows.
    View().m_captureHealth = "lost 7";
    Pump();
    EXPECT_NE(Screen().find("lost 7"), std::string::npos) << Screen();
}

// The capture pane takes room only while it has something to say: then it
// is as wide as its text, and the message pane gives up just that.
TEST_F(FrameTest, TheCapturePaneTakesRoomOnlyWhileItSaysSomething)
{
    CStatusBar& bar = Frame().m_wndStatusBar;
    // Reads the pane's rectangle from the control as last laid out, so call it after Pump, once
    // the update handler has set the text.
    auto widthOf = [&](int pane) {
        RECT r{};
        bar.SendMessage(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&r));
        return r.right - r.left;
    };
    Pump();
    const int messageAlone = widthOf(0);
    EXPECT_EQ(widthOf(1), 0);
    View().m_captureHealth = "lost 12,345";
    Pump();
    SIZE text{};
    // Twelve characters are measured: the eleven of "lost 12,345" and one blank, which is part of
    // the pane's width.
    HDC dc = ::GetDC(bar.m_hWnd);
    ::GetTextExtentPoint32A(dc, "lost 12,345 ", 12, &text);
    ::ReleaseDC(bar.m_hWnd, dc);
    EXPECT_EQ(widthOf(1), text.cx);
    // The message pane gives up one SM_CXEDGE besides the text. With a text 60 wide and an edge of
    // 2 it would shrink by 62, and it gets the 62 back once the pane is empty.
    EXPECT_EQ(widthOf(0), messageAlone - text.cx - ::GetSystemMetrics(SM_CXEDGE));
    View().m_captureHealth = "";
    Pump();
    EXPECT_EQ(widthOf(1), 0);
    EXPECT_EQ(widthOf(0), messageAlone);
}

// On a terminal of 80 columns every prompt of the menus, the toolbar and the
// system menu shows whole in the status bar.
TEST_F(FrameTest, AtEightyColumnsEveryPromptShowsWhole)
{
    RECT frame{};
    Frame().GetWindowRect(&frame);
    // A column is counted as 5 units wide, so 80 columns make 400. The height is kept from the
    // rectangle just read.
    Frame().MoveWindow(0, 0, 80 * 5, frame.bottom - frame.top);
    const UINT commands[] = {ID_FILE_SAVE,   ID_TRACE_START,  ID_TRACE_STOP,      ID_TRACE_FILTER,
                             ID_TRACE_CLEAR, ID_APP_ABOUT,    ID_FILE_SAVE_AS,    ID_FILE_MRU_FILE1,
                             ID_APP_EXIT,    ID_EDIT_UNDO,    ID_EDIT_CUT,        ID_EDIT_COPY,
                             ID_EDIT_PASTE,  ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_AUTOSCROLL};
    const UINT systemCommands[] = {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE, SC_TASKLIST};
    HMENU someMenu = GetMenu(Frame().m_hWnd);
    // Looks on the painted screen for the prompt the pane holds: one cut off at the pane's edge is
    // stored whole but not found whole here.
    auto showsWhole = [](const std::string& prompt) {
        std::string shown = prompt;
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back(); // a trailing blank can't be seen
        return Screen().find(shown) != std::string::npos;
    };
    for (UINT id : commands) {
        Frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), 0), reinterpret_cast<LPARAM>(someMenu));
        EXPECT_TRUE(showsWhole(MessagePane())) << id << ": " << MessagePane() << "\n" << Screen();
    }
    for (UINT id : systemCommands) {
        // MF_SYSMENU in the high word marks the id as a system command; the loop above leaves that
        // word 0 for plain menu entries.
        Frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), MF_SYSMENU),
                            reinterpret_cast<LPARAM>(someMenu));
        EXPECT_TRUE(showsWhole(MessagePane())) << id << ": " << MessagePane() << "\n" << Screen();
    }
}

TEST_F(FrameTest, MenuEntriesWithoutAHandlerAreGreyedAndTheViewMenuShowsItsChecks)
{
    EXPECT_EQ(OpenPopup("&File"), (std::vector<std::string>{"&Save As\tCtrl+S", "Recent File [greyed]", "E&xit"}));
    EXPECT_EQ(OpenPopup("&Edit"), (std::vector<std::string>{"&Undo\tCtrl+Z [greyed]", "Cu&t\tCtrl+X [greyed]",
                                                            "&Copy\tCtrl+C [greyed]", "&Paste\tCtrl+V [greyed]"}));
    EXPECT_EQ(OpenPopup("&View"),
              (std::vector<std::string>{"&Toolbar [checked]", "&Status Bar [checked]", "&Auto Scroll [checked]"}));
    // No Pump follows these commands, because OpenPopup itself brings the check marks up to date.
    Frame().SendMessage(WM_COMMAND, ID_VIEW_AUTOSCROLL);
    Frame().SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_EQ(OpenPopup("&View"), (std::vector<std::string>{"&Toolbar", "&Status Bar [checked]", "&Auto Scroll"}));
    EXPECT_EQ(OpenPopup("&Help"), std::vector<std::string>{"&About ZavexGui..."});
}

TEST_F(FrameTest, KeysOfTheTableReachTheirCommandsAndTheEditAndPaneKeysDoNothing)
{
    using zx::display::Modifiers;
    struct Case {
        int key;
        Modifiers modifiers;
        // What the key must record, in order; an empty list means that it must reach none of the
        // recording handlers.
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {'S', {false, true, false}, {ID_FILE_SAVE}}, // Save, not the Save As whose entry shows Ctrl+S
        {'Z', {false, true, false}, {}},
        {'X', {false, true, false}, {}},
        {'C', {false, true, false}, {}},
        {'V', {false, true, false}, {}},
        {VK_BACK, {false, false, true}, {}},
        {VK_DELETE, {true, false, false}, {}},
        {VK_INSERT, {false, true, false}, {}},
        {VK_INSERT, {true, false, false}, {}},
        {VK_F6, {}, {}},
        {VK_F6, {true, false, false}, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a command of one key is not counted for the next.
        Commands().clear();
        // Keys go to the window with the focus, so it is put back on the view in case the key
        // before moved it.
        View().SetFocus();
        PressKey(c.key, c.modifiers);
        Pump();
        EXPECT_EQ(Commands(), c.commands) << "key " << c.key;
    }
    CString caption;
    Frame().GetWindowText(caption);
    EXPECT_STREQ(caption, "Zavex");
}

TEST_F(FrameTest, HighlightedEntriesAndButtonsShowTheirPromptsThenReady)
{
    struct Case {
        UINT item;
        UINT flags;
        const char* prompt;
    };
    const Case cases[] = {
        {ID_FILE_SAVE_AS, 0, "Save the active document with a new name"},
        {ID_APP_EXIT, 0, "Quit the application; prompts to save documents"},
        {SC_CLOSE, MF_SYSMENU, "Close the active window and prompts to save the documents"},
        {SC_RESTORE, MF_SYSMENU, "Restore the window to normal size"},
        {SC_TASKLIST, MF_SYSMENU, "Activate Task List"},
    };
    // A live menu handle is enough here; a null one together with flags 0xFFFF reports a closed
    // menu, as sent after the loop.
    HMENU someMenu = GetMenu(Frame().m_hWnd);
    for (const Case& c : cases) {
        Frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(c.item), static_cast<WORD>(c.flags)),
                            reinterpret_cast<LPARAM>(someMenu));
        EXPECT_EQ(MessagePane(), c.prompt) << c.item;
    }
    Frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(MessagePane(), "Ready") << "a closed menu";

    // The pointer on Stop: its prompt at once, its tooltip after a pause.
    View().m_bRunning = TRUE;
    // The idle update enables Stop before the pointer gets there.
    Pump();
    CToolBar& bar = Frame().m_wndToolBar;
    RECT stop{};
    // GetItemRect takes an index, not a command id, and answers in the bar's coordinates. The
    // bar's place on the screen is therefore added before the mouse moves.
    bar.GetItemRect(bar.CommandToIndex(ID_TRACE_STOP), &stop);
    const RECT where = ScreenRectOf(bar.m_hWnd);
    MoveMouseTo(where.left + (stop.left + stop.right) / 2, where.top + (stop.top + stop.bottom) / 2);
    // The trailing blank belongs to the prompt. Pumping until it appears avoids relying on a fixed
    // number of rounds.
    ASSERT_TRUE(PumpUntil([] { return MessagePane() == "Stop spying "; })) << MessagePane();
    HWND tip = reinterpret_cast<HWND>(bar.SendMessage(TB_GETTOOLTIPS));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
    EXPECT_NE(Screen().find("Stop"), std::string::npos);
    char text[80] = {};
    TOOLINFOA info{};
    info.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, "Stop");

    MoveMouseTo(where.left + 1, where.bottom + 40);
    EXPECT_TRUE(PumpUntil([] { return MessagePane() == "Ready"; })) << "leaving the bar";
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(tip); }));
}

TEST_F(FrameTest, WithTheToolbarHiddenTheTraceCommandsAreOutOfReachButAutoScrollIsNot)
{
    Frame().SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    Pump();
    // Nothing on the screen, in the menus or among the keys offers them.
    for (const char* popup : {"&File", "&Edit", "&View", "&Help"}) {
        HMENU menu = Popup(popup);
        // GetMenuState answers -1 for a command that the menu doesn't contain, which differs from
        // one that is there but greyed.
        for (UINT id : {ID_TRACE_START, ID_TRACE_STOP, ID_TRACE_FILTER, ID_TRACE_CLEAR})
            EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND), static_cast<UINT>(-1)) << popup << " " << id;
    }
    const std::string screen = Screen();
    EXPECT_EQ(screen.find("\xe2\x96\xb6"), std::string::npos) << "no Start glyph shows\n" << screen;
    EXPECT_EQ(OpenPopup("&View"),
              (std::vector<std::string>{"&Toolbar", "&Status Bar [checked]", "&Auto Scroll [checked]"}));
    Frame().SendMessage(WM_COMMAND, ID_VIEW_AUTOSCROLL);
    // The flag starts TRUE, so a single command turns it off, which shows that it got through.
    EXPECT_FALSE(View().m_bAutoScroll);
}

TEST_F(FrameTest, ExitClosesTheMainWindow)
{
    Frame().SendMessage(WM_COMMAND, ID_APP_EXIT);
    Pump();
    // TearDown tests this same pointer before it sends WM_CLOSE. Frame() and View() go through it
    // too, so neither may be called from here on.
    EXPECT_EQ(App().m_pMainWnd, nullptr);
}

} // namespace
