// A top-level window moved and sized by the user on the headless cell
// screen: the caption and the sizing edges held and dragged, the system
// menu's Move and Size run from the keys, Escape putting the window back,
// the screen's edges and the window's limits keeping it in bounds.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/display/Display.h"
#include "platform/user32/FrameLayout.h"
#include "platform/user32/MoveSize.h"
#include "tests/user32/HeadlessWindows.h"

using zx::display::Display;
using zx::display::InputEvent;
using zx::display::MouseAction;
using zx::display::MouseButton;
using zx::test::RecordingClass;
using namespace zx::user32;

namespace {

// Drives a window through its move and size loops by feeding mouse and key events to the headless
// display, then checks the rectangle it ends with, the messages it heard and what the screen
// shows. Positions are mostly written in cells and turned into pixels by the display's grain.
// Input is either queued and then read by PumpUntilQuiet, or queued ahead of a SendMessageA whose
// loop reads it and returns once the loop is over. Handlers set on the shared RecordingClass watch
// or alter a step, and StepBy feeds a drag from inside them.
int CellWidth() { return zx::display::CurrentDisplay().grain().width; }
int CellHeight() { return zx::display::CurrentDisplay().grain().height; }

// The middle of a cell, in pixels of the screen.
POINT Cell(int column, int row)
{
    // Half a cell is added so the point lies well inside the cell and not on the border it shares
    // with its neighbour: column 20 gives 20 widths plus half a width.
    return {column * CellWidth() + CellWidth() / 2, row * CellHeight() + CellHeight() / 2};
}

InputEvent MouseAt(MouseAction action, int column, int row)
{
    const POINT at = Cell(column, row);
    return zx::display::Mouse(action, MouseButton::Left, at.x, at.y);
}

InputEvent Press(int column, int row) { return MouseAt(MouseAction::Press, column, row); }
InputEvent MoveTo(int column, int row) { return MouseAt(MouseAction::Move, column, row); }
InputEvent Release(int column, int row) { return MouseAt(MouseAction::Release, column, row); }
InputEvent Key(int virtualKey, char character = 0, bool alt = false)
{
    // The third modifier flag is Alt; the first two stay off in these tests.
    return zx::display::KeyDown(virtualKey, character, {false, false, alt});
}

// Puts the events in, in the order given. Key presses take the display's own entry for them,
// deliverKeyPress, and the rest go through deliver. Nothing is pumped here, so a caller must pump
// or start a loop before looking at the result.
void Deliver(std::initializer_list<InputEvent> events)
{
    for (const InputEvent& e : events) {
        if (auto* key = std::get_if<zx::display::KeyDownEvent>(&e))
            zx::display::CurrentDisplay().deliverKeyPress(*key);
        else
            zx::display::CurrentDisplay().deliver(e);
    }
}

RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

std::string Text(const RECT& r)
{
    std::ostringstream out;
    out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    return out.str();
}

std::string Row(int row)
{
    // Reads row + 1 lines of the screen's text, so Row(0) is the first line and Row(2) the third.
    // It stops early if the text has fewer lines.
    std::istringstream lines(zx::display::CurrentDisplay().screen().toString());
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
}

// In cells: the window starts at column 10, row 2, 40 columns by 10 rows,
// its caption on row 2.
class MoveSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        // Right and bottom are exclusive: the last column of the window is 49 and its last row 11,
        // which is where the bottom right corner is pressed later.
        m_start = {10 * CellWidth(), 2 * CellHeight(), 50 * CellWidth(), 12 * CellHeight()};
        m_window = RecordingClass::Get().Create(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, m_start);
        SetWindowTextA(m_window, "Moved");
        SetFocus(m_window);
        // The messages of creation, titling and focus are pumped and taken away here, so that what
        // a test reads afterwards comes from its own input.
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Take();
    }
    void TearDown() override
    {
        // A test may already have destroyed the window, as the one with a destroying WM_MOVING
        // handler does.
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        RecordingClass::Get().Reset();
    }
    // What the window heard of the loop, in order.
    std::vector<UINT> Heard()
    {
        // Naming the messages leaves paint, key and mouse traffic out, so whole sequences can be
        // compared exactly.
        return RecordingClass::Get().TakeMessages(
            {WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_MOVE, WM_SIZE, WM_GETMINMAXINFO, WM_EXITSIZEMOVE});
    }
    // Mouse moves waiting together are one move by the time they are read,
    // so a drag goes in a step at a time: the next event each time the
    // window hears `message`, which a step of the loop sends.
    void StepBy(UINT message, std::vector<InputEvent> steps, std::function<void(LPARAM)> look = nullptr)
    {
        // The handler owns its steps, since it outlives this call, but the position in them is
        // m_step of the fixture. A second StepBy in the same test would go on from the old
        // position, not from the first step.
        RecordingClass::Get().OnMessage(message, [this, steps = std::move(steps), look](HWND, WPARAM, LPARAM lParam) {
            if (look)
                look(lParam);
            // The index moves on before Deliver runs, so a step cannot go in twice. Once the steps
            // are used up nothing more is delivered, so the last one has to end the loop, as a
            // Release does.
            if (m_step < steps.size())
                Deliver({steps[m_step++]});
            return LRESULT{0};
        });
    }
    // The starting rectangle displaced by whole cells with its size unchanged, for comparison with
    // where a move ended.
    RECT Shifted(int columns, int rows) const
    {
        RECT r = m_start;
        OffsetRect(&r, columns * CellWidth(), rows * CellHeight());
        return r;
    }
    HWND m_window = nullptr;
    RECT m_start{};
    std::size_t m_step = 0;
};

TEST_F(MoveSizeTest, TheCaptionHeldAndDraggedMovesTheWindowStepByStep)
{
    // The first WM_MOVING answers the move to (25, 4) and puts in the one to (30, 6); the second
    // puts in the release. From the press at (20, 2) that makes 10 columns and 4 rows, in two
    // steps.
    StepBy(WM_MOVING, {MoveTo(30, 6), Release(30, 6)});
    WPARAM command = 0;
    // The command is noted and then handed on, because the default handling is what runs the move
    // loop; a handler that just returned would swallow the drag.
    RecordingClass::Get().OnMessage(WM_SYSCOMMAND, [&](HWND window, WPARAM wParam, LPARAM lParam) {
        command = wParam;
        return DefWindowProcA(window, WM_SYSCOMMAND, wParam, lParam);
    });
    Deliver({Press(20, 2), MoveTo(25, 4)});
    zx::test::PumpUntilQuiet();
    // The low four bits of a system command carry the part of the frame that was pressed: 0xF010
    // with HTCAPTION, 2, is 0xF012. Code that compares wParam with SC_MOVE has to mask them off
    // first.
    EXPECT_EQ(command, SC_MOVE | HTCAPTION);
    EXPECT_EQ(Text(WindowRect(m_window)), Text(Shifted(10, 4)));
    EXPECT_EQ(Heard(), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVE, WM_MOVING, WM_MOVE, WM_EXITSIZEMOVE}));
    // What the user sees: the caption on the row it was dropped on, nothing left behind.
    EXPECT_NE(Row(6).find("Moved"), std::string::npos) << Row(6);
    EXPECT_EQ(Row(2).find("Moved"), std::string::npos) << Row(2);
}

TEST_F(MoveSizeTest, TheWindowMayChangeWhereAMoveTakesIt)
{
    // A window that only moves sideways.
    RecordingClass::Get().OnMessage(WM_MOVING, [&](HWND, WPARAM, LPARAM lParam) {
        // WM_MOVING passes the proposed rectangle by pointer, and what the handler leaves in it is
        // where the window goes. The drag asks for 4 columns and 6 rows; shifting the rectangle
        // back up to the starting top leaves the 4 columns.
        auto* r = reinterpret_cast<RECT*>(lParam);
        OffsetRect(r, 0, m_start.top - r->top);
        return LRESULT{TRUE};
    });
    Deliver({Press(20, 2), MoveTo(24, 8), Release(24, 8)});
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(Text(WindowRect(m_window)), Text(Shifted(4, 0)));
}

TEST_F(MoveSizeTest, EscapePutsTheWindowBackWhereverTheLoopCameFrom)
{
    // A key loop needs an arrow to pick a side before the next one sizes, so Left, Left, Up, Up
    // gives two real steps. SC_SIZE with WMSZ_BOTTOMRIGHT in its low bits, 0xF000 + 8, names the
    // corner at once and follows the mouse.
    struct Case {
        const char* what;
        WPARAM command; // sent, or 0 for a press on the caption
        std::initializer_list<InputEvent> input;
    } cases[] = {
        {"the caption dragged", 0, {Press(20, 2), MoveTo(30, 8), Key(VK_ESCAPE), Release(30, 8)}},
        {"moved by the keys", SC_MOVE, {Key(VK_RIGHT), Key(VK_DOWN), Key(VK_ESCAPE)}},
        {"sized by the keys", SC_SIZE, {Key(VK_LEFT), Key(VK_LEFT), Key(VK_UP), Key(VK_UP), Key(VK_ESCAPE)}},
        {"sized by the mouse", SC_SIZE | WMSZ_BOTTOMRIGHT, {MoveTo(60, 20), Key(VK_ESCAPE)}},
    };
    // The cases share one window, so each starts from the place to which the one before it was put
    // back.
    for (const Case& c : cases) {
        // The input goes in before the command because SendMessageA does not return until the loop
        // has ended; there would be no later moment to deliver the Escape.
        Deliver(c.input);
        if (c.command)
            SendMessageA(m_window, WM_SYSCOMMAND, c.command, 0);
        zx::test::PumpUntilQuiet();
        EXPECT_EQ(Text(WindowRect(m_window)), Text(m_start)) << c.what;
        const std::vector<UINT> heard = Heard();
        // One WM_MOVE or WM_SIZE is the way out and one the way back. Without this count a loop
        // that ignored its input would pass the rectangle check too.
        EXPECT_GE(std::count(heard.begin(), heard.end(), WM_MOVE) + std::count(heard.begin(), heard.end(), WM_SIZE), 2)
            << c.what << ": it went somewhere before it came back";
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // heard.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), WM_EXITSIZEMOVE) << c.what;
    }
}

TEST_F(MoveSizeTest, TheLoopEndsWhenTheWindowGoesOrTheProgramQuits)
{
    // No release comes: the window, destroyed by a handler of its own, ends the loop.
    RecordingClass::Get().OnMessage(WM_MOVING, [](HWND window, WPARAM, LPARAM) {
        // The window goes while the loop is still inside its own WM_MOVING, so the loop must not
        // go on using the handle when this returns.
        DestroyWindow(window);
        return LRESULT{0};
    });
    Deliver({Press(20, 2), MoveTo(25, 4)});
    zx::test::PumpUntilQuiet();
    EXPECT_FALSE(IsWindow(m_window));
    // The button is let go after the window has gone, so the second half does not begin with it
    // held down.
    Deliver({Release(25, 4)});
    zx::test::PumpUntilQuiet();
    // A quit asked for while the keys move a window ends the loop where the
    // window is, and is there again for the thread's own loop.
    m_window = RecordingClass::Get().Create(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, m_start);
    RecordingClass::Get().OnMessage(WM_MOVING, [](HWND, WPARAM, LPARAM) {
        PostQuitMessage(7);
        return LRESULT{0};
    });
    // One Right and no Return: the quit posted from the handler is what has to end this loop.
    Deliver({Key(VK_RIGHT)});
    SendMessageA(m_window, WM_SYSCOMMAND, SC_MOVE, 0);
    MSG quit{};
    // Asks for WM_QUIT alone and removes it, which proves that the loop passed the quit on and
    // also keeps it from reaching the tests that follow.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
    // The step whose handler asked to quit is still carried out, so the window stands one column
    // to the right and is not put back.
    EXPECT_EQ(Text(WindowRect(m_window)), Text(Shifted(1, 0)));
    EXPECT_EQ(Heard().back(), WM_EXITSIZEMOVE);
}

TEST_F(MoveSizeTest, TheScreensEdgesKeepTheCaptionWithinReach)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = m_start.right - m_start.left, height = m_start.bottom - m_start.top;
    // Dragged into the bottom right corner: the caption stays on the last row.
    const int columns = screenWidth / CellWidth(), rows = screenHeight / CellHeight();
    // The caption is held 10 columns in from the left edge, so with the pointer in the last column
    // the left edge belongs at columns - 11, where the system box is still on the screen.
    Deliver({Press(20, 2), MoveTo(columns - 1, rows - 1), Release(columns - 1, rows - 1)});
    zx::test::PumpUntilQuiet();
    RECT r = WindowRect(m_window);
    EXPECT_EQ(r.top, screenHeight - CellHeight());
    EXPECT_LT(r.left, screenWidth);
    EXPECT_GT(screenWidth - r.left, 0);
    EXPECT_NE(Row(rows - 1).find("[-]"), std::string::npos) << "the system box can still be pressed";
    // Walked up and left by the keys as far as they go: the top stays on
    // the screen and a part of the window beside it.
    SetWindowPos(m_window, nullptr, m_start.left, m_start.top, width, height, SWP_NOZORDER);
    // The top starts on row 2, so the third Up has to be stopped by the screen's edge. The Lefts,
    // one for each column of the screen, likewise press on against the limit, and Return then
    // keeps the place reached.
    Deliver({Key(VK_UP), Key(VK_UP), Key(VK_UP)});
    for (int i = 0; i < columns; ++i)
        Deliver({Key(VK_LEFT)});
    Deliver({Key(VK_RETURN)});
    SendMessageA(m_window, WM_SYSCOMMAND, SC_MOVE, 0);
    zx::test::PumpUntilQuiet();
    r = WindowRect(m_window);
    EXPECT_EQ(r.top, 0);
    EXPECT_GT(r.right, 0);
    EXPECT_LT(r.left, 0);
    EXPECT_EQ(r.right - r.left, width) << "a move never sizes";
}

TEST_F(MoveSizeTest, TheKeysPickASideFirstThenSizeItByACell)
{
    std::vector<WPARAM> edges;
    // In WM_SIZING wParam names the edge or corner being dragged, so the list shows which side the
    // loop held at each step.
    RecordingClass::Get().OnMessage(WM_SIZING, [&](HWND, WPARAM wParam, LPARAM) {
        edges.push_back(wParam);
        return LRESULT{TRUE};
    });
    // The first Right only picks the right side and the next two widen the window by 2 columns.
    // The first Down adds the bottom to the side held, making it the corner, and the second adds 1
    // row. Five arrows thus give three sizing steps.
    Deliver({Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)});
    SendMessageA(m_window, WM_SYSCOMMAND, SC_SIZE, 0);
    zx::test::PumpUntilQuiet();
    RECT expected = m_start;
    expected.right += 2 * CellWidth();
    expected.bottom += CellHeight();
    EXPECT_EQ(Text(WindowRect(m_window)), Text(expected));
    EXPECT_EQ(edges, (std::vector<WPARAM>{WMSZ_RIGHT, WMSZ_RIGHT, WMSZ_BOTTOMRIGHT}));
    const std::vector<UINT> heard = Heard();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], WM_ENTERSIZEMOVE);
    // The limits are asked for on entry, ahead of the first step, so they are known before a size
    // is worked out.
    EXPECT_EQ(heard[1], WM_GETMINMAXINFO);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), WM_SIZE), 3) << "the layout follows every step";
    EXPECT_EQ(zx::display::CurrentDisplay().pointer(), Display::Pointer::Arrow)
        << "the four-way arrow goes with the loop";
}

TEST_F(MoveSizeTest, APressOnACornerSizesWithinWhatTheWindowAllows)
{
    const SIZE minimum{30 * CellWidth(), 6 * CellHeight()}, maximum{60 * CellWidth(), 12 * CellHeight()};
    // Writing to the structure behind lParam is how a window sets its limits; the loop holds the
    // proposed size between these two.
    RecordingClass::Get().OnMessage(WM_GETMINMAXINFO, [&](HWND, WPARAM, LPARAM lParam) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {minimum.cx, minimum.cy};
        info->ptMaxTrackSize = {maximum.cx, maximum.cy};
        return LRESULT{0};
    });
    std::vector<SIZE> sizes;
    // WM_WINDOWPOSCHANGED comes after a size has been applied, so what is recorded here is the
    // size after the limits, not the one the pointer asked for.
    StepBy(WM_WINDOWPOSCHANGED, {MoveTo(20, 3), MoveTo(79, 23), Release(79, 23)}, [&](LPARAM lParam) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        sizes.push_back({pos->cx, pos->cy});
    });
    // The corner is at column 49, row 11; the press is there.
    Deliver({MoveTo(44, 10)});
    const POINT corner = Cell(49, 11);
    // The press is sent straight to the window with its hit code, the screen position packed as x
    // in the low word and y in the high. The call runs the loop, which is why the first move was
    // queued before it.
    SendMessageA(m_window, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT,
                 MAKELPARAM(static_cast<WORD>(corner.x), static_cast<WORD>(corner.y)));
    zx::test::PumpUntilQuiet();
    // Sizes count from the press at (49, 11), not from the step before. (44, 10) gives 35 by 9;
    // (20, 3) would give 11 by 2 and is held at 30 by 6; (79, 23) would give 70 by 22 and is held
    // at 60 by 12.
    struct Step {
        SIZE size;
    } steps[] = {
        {{35 * CellWidth(), 9 * CellHeight()}}, // within the limits
        {minimum},                              // dragged past the smallest
        {maximum},                              // past the largest
    };
    // The loop below indexes steps by the number of recorded sizes, so a different count must stop
    // the test here.
    ASSERT_EQ(sizes.size(), std::size(steps));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i].cx, steps[i].size.cx) << "step " << i;
        EXPECT_EQ(sizes[i].cy, steps[i].size.cy) << "step " << i;
    }
    EXPECT_EQ(WindowRect(m_window).left, m_start.left) << "the opposite corner stays put";
    EXPECT_EQ(WindowRect(m_window).top, m_start.top);
}

TEST_F(MoveSizeTest, TheSystemMenusMoveAndSizeRunTheLoopsFromTheKeys)
{
    // Alt+Space opens the system menu and the letter picks the command; the keys after it are read
    // by the loop that the command starts.
    Deliver({Key(VK_SPACE, ' ', true), Key('M', 'm'), Key(VK_RIGHT), Key(VK_DOWN), Key(VK_RETURN)});
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(Text(WindowRect(m_window)), Text(Shifted(1, 1)));
    Deliver({Key(VK_SPACE, ' ', true), Key('S', 's'), Key(VK_LEFT), Key(VK_LEFT), Key(VK_RETURN)});
    zx::test::PumpUntilQuiet();
    RECT expected = Shifted(1, 1);
    // The first Left picks the left side and the second pushes it out by one column, so the left
    // edge moves and the right one stays.
    expected.left -= CellWidth();
    EXPECT_EQ(Text(WindowRect(m_window)), Text(expected));
}

TEST_F(MoveSizeTest, TheSystemMenuOffersMoveAndSizeWhereTheWindowCanDoThem)
{
    // The dialog has a caption but no sizing frame, so it moves without sizing; maximising takes
    // both away from a window that otherwise has them.
    struct Case {
        const char* what;
        DWORD style;
        bool maximise;
        bool moves;
        bool sizes;
    } cases[] = {
        {"a main window", WS_OVERLAPPEDWINDOW, false, true, true},
        {"a maximised one", WS_OVERLAPPEDWINDOW, true, false, false},
        {"a dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, false, true, false},
    };
    for (const Case& c : cases) {
        HWND window = RecordingClass::Get().Create(nullptr, c.style | WS_VISIBLE, {40, 32, 240, 192});
        if (c.maximise)
            ShowWindow(window, SW_MAXIMIZE);
        HMENU menu = GetSystemMenu(window, FALSE);
        ASSERT_TRUE(menu) << c.what;
        // An item is offered when its grayed bit is clear. GetMenuState answers -1 for an item
        // that is not there, which has that bit set as well, so a missing item counts as not
        // offered.
        EXPECT_EQ(!(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED), c.moves) << c.what;
        EXPECT_EQ(!(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED), c.sizes) << c.what;
        EXPECT_EQ(zx::user32::CanMoveWindow(window), c.moves) << c.what;
        EXPECT_EQ(zx::user32::CanSizeWindow(window), c.sizes) << c.what;
        // Neither a drag nor the keys do what the menu does not offer.
        const RECT before = WindowRect(window);
        // The keys are queued first because the main window does enter its size loop, and the
        // Return is what lets SendMessageA come back.
        Deliver({Key(VK_RIGHT), Key(VK_RETURN)});
        SendMessageA(window, WM_SYSCOMMAND, SC_SIZE, 0);
        // Sent just where moving is refused. A window that can move would start a loop here with
        // the Return already used up by the size loop.
        if (!c.moves)
            SendMessageA(window, WM_SYSCOMMAND, SC_MOVE, 0);
        zx::test::PumpUntilQuiet();
        if (!c.sizes) {
            EXPECT_EQ(Text(WindowRect(window)), Text(before)) << c.what;
        }
        DestroyWindow(window);
    }
}

TEST_F(MoveSizeTest, ADoubleClickOnTheCaptionMaximisesAndRestores)
{
    // Two presses in the same cell with nothing between them but a release are read as a double
    // click.
    Deliver({Press(20, 2), Release(20, 2), Press(20, 2), Release(20, 2)});
    zx::test::PumpUntilQuiet();
    EXPECT_TRUE(GetWindowLongA(m_window, GWL_STYLE) & WS_MAXIMIZE);
    EXPECT_EQ(Text(WindowRect(m_window)),
              Text(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    // Maximised, its caption neither moves it nor sizes it; a double click puts it back.
    Deliver({Press(30, 0), MoveTo(40, 5), Release(40, 5)});
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(WindowRect(m_window).top, 0);
    Deliver({Press(20, 0), Release(20, 0), Press(20, 0), Release(20, 0)});
    zx::test::PumpUntilQuiet();
    EXPECT_FALSE(GetWindowLongA(m_window, GWL_STYLE) & WS_MAXIMIZE);
    EXPECT_EQ(Text(WindowRect(m_window)), Text(m_start));
}

TEST_F(MoveSizeTest, TheFrameShowsTheResizePointerOverItsEdges)
{
    using Pointer = Display::Pointer;
    struct Case {
        LRESULT hit;
        Pointer pointer;
    } cases[] = {
        {HTLEFT, Pointer::SizeWestEast},
        {HTRIGHT, Pointer::SizeWestEast},
        {HTTOP, Pointer::SizeNorthSouth},
        {HTBOTTOM, Pointer::SizeNorthSouth},
        {HTTOPLEFT, Pointer::SizeNorthWestSouthEast},
        {HTBOTTOMRIGHT, Pointer::SizeNorthWestSouthEast},
        {HTTOPRIGHT, Pointer::SizeNorthEastSouthWest},
        {HTBOTTOMLEFT, Pointer::SizeNorthEastSouthWest},
        {HTCAPTION, Pointer::Arrow},
        {HTBORDER, Pointer::Arrow},
    };
    for (const Case& c : cases) {
        // The hit code travels in wParam here but in the low word of lParam for WM_SETCURSOR
        // below, and both ways must lead to the same pointer.
        SendMessageA(m_window, WM_NCMOUSEMOVE, static_cast<WPARAM>(c.hit), 0);
        EXPECT_EQ(zx::display::CurrentDisplay().pointer(), c.pointer) << "hit " << c.hit;
        SendMessageA(m_window, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_window),
                     MAKELPARAM(static_cast<WORD>(c.hit), WM_MOUSEMOVE));
        EXPECT_EQ(zx::display::CurrentDisplay().pointer(), c.pointer) << "hit " << c.hit;
    }
    // The pointer belongs to the display, which outlives the window, so it is left as the arrow.
    SendMessageA(m_window, WM_NCMOUSEMOVE, HTCAPTION, 0);
}

} // namespace
