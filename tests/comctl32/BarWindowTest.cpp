/*
 * Drives real toolbar, tooltip and status bar windows on the headless display and checks what
 * their parent hears and what the screen shows. A test creates a bar under the fixture's parent
 * window, delivers mouse events to the display at screen positions, then pumps the thread's
 * messages so that the controls can react. The parent's window procedure writes commands, hot item
 * changes and tooltip requests into a global log, which the fixture clears before each test.
 * Nothing is handled in the background: without Drain or PumpUntil, queued messages and timers
 * stay unserved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/Display.h"
#include "tests/comctl32/ListViewWindow.h"

namespace {

// What the parent has heard since the current test began. Commands are kept as WORD because ids
// such as 32774 do not fit a signed 16-bit number.
struct BarParentLog {
    std::vector<WORD> commands;
    std::vector<std::pair<int, int>> hotChanges; // old, new
    int tipRequests = 0;
};
BarParentLog g_log;
HWND g_destroyOnCommand = nullptr; // a bar the parent destroys when it hears its command

LRESULT CALLBACK BarParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        g_log.commands.push_back(LOWORD(wParam));
        // The exchange clears the global before DestroyWindow runs, so a message that arrives
        // during the destruction cannot start a second one.
        if (reinterpret_cast<HWND>(lParam) == g_destroyOnCommand)
            DestroyWindow(std::exchange(g_destroyOnCommand, nullptr));
        return 0;
    }
    if (message == WM_NOTIFY) {
        // Notification structures begin with an NMHDR, so the code can be read first and the
        // pointer then cast to the full type that belongs to it.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TBN_HOTITEMCHANGE) {
            auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
            g_log.hotChanges.emplace_back(hot->idOld, hot->idNew);
        } else if (header->code == TTN_NEEDTEXTA) {
            ++g_log.tipRequests;
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // The text goes into the buffer inside the structure, so no string has to outlive this
            // call. The tool's id is the button's command, which is why Start's tip reads "Tip
            // 32773".
            std::snprintf(info->szText, sizeof info->szText, "Tip %u", static_cast<unsigned>(header->idFrom));
        }
        // For TBN_HOTITEMCHANGE zero also means that the parent lets the item become hot.
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Serves what is queued now.
void Drain()
{
    // PeekMessage returns at once when the queue is empty, so this never waits for a timer that is
    // still running; PumpUntil is for that.
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps this thread's messages until `done` holds; false when it never does.
bool PumpUntil(const std::function<bool()>& done)
{
    // 500 rounds with a sleep of 10 ms give up after about five seconds. The condition is tested
    // after the queue has been emptied, so it sees the effect of messages that were already
    // waiting.
    for (int i = 0; i < 500; ++i) {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void MoveMouse(int x, int y)
{
    // Only a position is given, not a window: which window gets the event is settled on the way,
    // as part of what is tested.
    zx::display::CurrentDisplay().deliver(
        zx::display::Mouse(zx::display::MouseAction::Move, zx::display::MouseButton::None, x, y));
}

void Button(int x, int y, zx::display::MouseAction action)
{
    zx::display::CurrentDisplay().deliver(zx::display::Mouse(action, zx::display::MouseButton::Left, x, y));
}

class BarWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)zavex_test::kHeadlessDisplay;
        // A static initialiser runs once per process. A second RegisterClassA with the same name
        // would fail, and the fixture is set up again for each test.
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = BarParentProc;
            wc.lpszClassName = "BarTestParent";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            RegisterClassA(&wc);
            InitCommonControls();
            return true;
        }();
        (void)registered;
        // The log is global, so entries from the test before would otherwise be counted here.
        g_log = {};
        m_width = GetSystemMetrics(SM_CXSCREEN);
        m_parent =
            CreateWindowExA(0, "BarTestParent", "", WS_VISIBLE, 0, 0, m_width, 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override
    {
        // This runs even when SetUp's assertion failed, with a null handle then. Destroying the
        // parent takes its child bars along, so the tests leave them to it.
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }
    HWND CreateToolbar(DWORD style)
    {
        HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | style, 0, 0, m_width, 16, m_parent,
                                   reinterpret_cast<HMENU>(59392), nullptr, nullptr);
        SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
        // Save | Start Stop
        TBBUTTON buttons[4] = {};
        // The second value is the command id, the third the state. Stop, the last one, has state 0
        // and so starts out disabled.
        buttons[0] = {0, 57603, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
        buttons[1] = {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0};
        buttons[2] = {1, 32773, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
        buttons[3] = {2, 32774, 0, TBSTYLE_BUTTON, {}, 0, 0};
        SendMessageA(bar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
        return bar;
    }
    static POINT CentreOf(HWND bar, int index)
    {
        // The index is a position that counts the separator: Save is 0, Start 2, Stop 3. The tests
        // use the bar's own coordinates as screen positions, which works because parent and bar
        // are both created at 0, 0.
        RECT r{};
        SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    HWND m_parent = nullptr;
    int m_width = 0;
};

TEST_F(BarWindows, AClickOnAnEnabledButtonSendsItsCommandAndADisabledOneNothing)
{
    HWND bar = CreateToolbar(0);
    const POINT save = CentreOf(bar, 0), stop = CentreOf(bar, 3), start = CentreOf(bar, 2);
    Button(save.x, save.y, zx::display::MouseAction::Press);
    Button(save.x, save.y, zx::display::MouseAction::Release);
    Button(stop.x, stop.y, zx::display::MouseAction::Press);
    Button(stop.x, stop.y, zx::display::MouseAction::Release);
    // Pressed on Start, released off it: no command.
    Button(start.x, start.y, zx::display::MouseAction::Press);
    Button(start.x, start.y + 40, zx::display::MouseAction::Release);
    Drain();
    // One comparison covers three clicks: Save sent its command once, and neither disabled Stop
    // nor the release off Start added one.
    EXPECT_EQ(g_log.commands, std::vector<WORD>{57603});

    // These messages name a button by its command, not by its position.
    EXPECT_TRUE(SendMessageA(bar, TB_ENABLEBUTTON, 32774, TRUE));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 32774, 0));
    Button(stop.x, stop.y, zx::display::MouseAction::Press);
    Button(stop.x, stop.y, zx::display::MouseAction::Release);
    PumpUntil([] { return g_log.commands.size() == 2; });
    EXPECT_EQ(g_log.commands.back(), 32774);
    EXPECT_FALSE(SendMessageA(bar, TB_ENABLEBUTTON, 999, TRUE)) << "no such command";
}

TEST_F(BarWindows, ABarDestroyedByItsOwnCommandGoesQuietly)
{
    HWND bar = CreateToolbar(TBSTYLE_TOOLTIPS);
    // The handle has to be fetched now; once the bar is gone there is nothing left to ask.
    HWND tooltip = reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tooltip, nullptr);
    const POINT save = CentreOf(bar, 0);
    g_destroyOnCommand = bar;
    MoveMouse(save.x, save.y);
    Button(save.x, save.y, zx::display::MouseAction::Press);
    Button(save.x, save.y, zx::display::MouseAction::Release);
    // This lands where the bar was. If the bar's destruction is not yet complete or leaves state
    // behind, a late mouse message is what would show it.
    MoveMouse(save.x + 1, save.y);
    Drain();
    EXPECT_EQ(g_log.commands, std::vector<WORD>{57603});
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsWindow(tooltip)) << "its tooltip went with it";
    // A capture taken for the press must not outlive the window that held it.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BarWindows, ThePointerOnAButtonMakesItHotAndLeavingTheBarEndsIt)
{
    HWND bar = CreateToolbar(0);
    const POINT start = CentreOf(bar, 2);
    MoveMouse(start.x, start.y);
    ASSERT_TRUE(PumpUntil([] { return !g_log.hotChanges.empty(); }));
    // The notification carries command ids, with 0 for no button, while TB_GETHOTITEM below
    // answers with a position, 2.
    EXPECT_EQ(g_log.hotChanges.front(), std::make_pair(0, 32773));
    EXPECT_EQ(SendMessageA(bar, TB_GETHOTITEM, 0, 0), 2);
    MoveMouse(start.x, 200); // the parent, below the bar: no message reaches the bar
    ASSERT_TRUE(PumpUntil([] { return g_log.hotChanges.size() == 2; }));
    EXPECT_EQ(g_log.hotChanges.back(), std::make_pair(32773, 0));
}

TEST_F(BarWindows, TheTooltipShowsTheParentsTextAfterThePauseAndGoesOnAClick)
{
    HWND bar = CreateToolbar(TBSTYLE_TOOLTIPS);
    HWND tip = reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 3) << "one tool a button, none for the separator";
    const POINT start = CentreOf(bar, 2);
    MoveMouse(start.x, start.y);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
    char text[80] = {};
    TOOLINFOA info{};
    info.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, "Tip 32773");
    // A visible window is not enough: the text must also have reached the screen's cells.
    EXPECT_NE(zx::display::CurrentDisplay().screen().toString().find("Tip 32773"), std::string::npos);

    Button(start.x, start.y, zx::display::MouseAction::Press);
    // The tip has to go on the press alone; the release is delivered only afterwards.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(tip); }));
    Button(start.x, start.y, zx::display::MouseAction::Release);
    EXPECT_TRUE(PumpUntil([] {
        return zx::display::CurrentDisplay().screen().toString().find("Tip") == std::string::npos;
    })) << "what lay under the tip is drawn again";
}

TEST_F(BarWindows, StatusBarPanesShowTheirTextsAlongTheBottom)
{
    // Position and size are given as zero, since the status bar places itself along the parent's
    // bottom edge, as the checks below expect.
    HWND status = CreateWindowExA(0, STATUSCLASSNAMEA, "Ready", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_parent,
                                  reinterpret_cast<HMENU>(59393), nullptr, nullptr);
    ASSERT_NE(status, nullptr);
    RECT r{};
    GetWindowRect(status, &r);
    EXPECT_EQ(r.bottom, 320) << "at the bottom of its parent";
    EXPECT_EQ(r.right - r.left, m_width);
    // Right edges, not widths; -1 lets the last pane run to the end of the bar.
    const int rights[] = {m_width / 2, m_width * 2 / 3, m_width * 5 / 6, -1};
    EXPECT_TRUE(SendMessageA(status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(rights)));
    SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("CAP"));
    SendMessageA(status, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("SCRL"));
    char text[32] = {};
    // The low word of the answer is the text's length, 5 for "Ready". The window's creation text
    // serves as the text of pane 0.
    EXPECT_EQ(LOWORD(SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text))), 5);
    EXPECT_STREQ(text, "Ready");
    EXPECT_FALSE(SendMessageA(status, SB_SETTEXTA, 9, reinterpret_cast<LPARAM>("x"))) << "no such pane";
    // The result is not checked here: after a timeout the checks below fail and print the screen
    // or the line.
    PumpUntil([] { return zx::display::CurrentDisplay().screen().toString().find("SCRL") != std::string::npos; });
    const std::string screen = zx::display::CurrentDisplay().screen().toString();
    const size_t ready = screen.find("Ready");
    ASSERT_NE(ready, std::string::npos) << screen;
    // On the topmost line rfind finds no newline and returns npos; adding 1 wraps that to 0, the
    // start of the text.
    const size_t lineStart = screen.rfind('\n', ready) + 1;
    const std::string line = screen.substr(lineStart, screen.find('\n', ready) - lineStart);
    EXPECT_NE(line.find("CAP"), std::string::npos) << line;
    EXPECT_NE(line.find("SCRL"), std::string::npos) << line;
    EXPECT_LT(line.find("CAP"), line.find("SCRL"));
}

} // namespace
