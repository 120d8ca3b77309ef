// Display input becoming messages: keys to the focus window with WM_CHAR
// after TranslateMessage, mouse to the window under the pointer in its own
// coordinates, modal boxes shutting other windows out.
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "tests/user32/HeadlessWindows.h"

using zx::display::InputEvent;
using zx::display::MouseAction;
using zx::display::MouseButton;
using zx::test::RecordingClass;

namespace {

InputEvent MouseInput(MouseAction action, MouseButton button, int x, int y, bool shift = false, bool control = false)
{
    return zx::display::Mouse(action, button, x, y, {.shift = shift, .control = control});
}

// Each test starts with a frame of 320 by 160 at the screen's origin, a child list covering 80,32
// to 240,128 that holds the focus, no handlers and an empty log. Screen positions turn into list
// coordinates by taking off 80 and 32.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is shared by all tests, so leftovers of an earlier one have to go before
        // the windows are made.
        RecordingClass::Get().Reset();
        m_frame = RecordingClass::Get().Create(nullptr, WS_VISIBLE, {0, 0, 320, 160});
        m_list = RecordingClass::Get().Create(m_frame, WS_VISIBLE, {80, 32, 240, 128});
        SetFocus(m_list);
        // Creating and focusing windows causes messages of its own; they are pumped and dropped
        // here.
        zx::test::PumpUntilQuiet();
        RecordingClass::Get().Take();
    }
    void TearDown() override
    {
        // Destroying the frame takes the list with it. The reset comes last, so that messages of
        // the destruction are dropped as well, and handlers holding references to a test's locals
        // do not outlive it.
        DestroyWindow(m_frame);
        RecordingClass::Get().Reset();
    }
    // Pumps first, then takes the whole log and keeps the wanted messages in order. What it leaves
    // out cannot be collected later, so a test names all it needs in one call.
    std::vector<zx::test::Received> Collect(std::initializer_list<UINT> only)
    {
        zx::test::PumpUntilQuiet();
        std::vector<zx::test::Received> out;
        for (auto& r : RecordingClass::Get().Take())
            if (std::find(only.begin(), only.end(), r.message) != only.end())
                out.push_back(r);
        return out;
    }
    HWND m_frame = nullptr;
    HWND m_list = nullptr;
};

TEST_F(InputTest, KeysGoToTheFocusWindowAndTypeCharactersOnlyWhenTheyHaveOne)
{
    auto& display = zx::display::CurrentDisplay();
    // Ctrl+S types the control character 0x13, which is 'S' with only its low five bits kept.
    // VK_DOWN carries no character and so must give no WM_CHAR.
    display.deliverKeyPress({'S', 0x13, {.control = true}});
    display.deliverKeyPress({VK_DOWN});
    bool controlHeld = false;
    // Setting the handler after the keys were delivered is early enough, because the messages are
    // handled only when Collect pumps.
    RecordingClass::Get().OnMessage(WM_KEYDOWN, [&](HWND, WPARAM wp, LPARAM) {
        if (wp == 'S')
            controlHeld = GetKeyState(VK_CONTROL) < 0;
        return LRESULT{0};
    });
    auto got = Collect({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // Three messages for the key with a character, two for the one without.
    ASSERT_EQ(got.size(), 5u);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (auto& r : got) {
        EXPECT_EQ(r.window, m_list);
        seen.emplace_back(r.message, r.wParam);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'S'},
                                                          {WM_CHAR, 0x13},
                                                          {WM_KEYUP, 'S'},
                                                          {WM_KEYDOWN, VK_DOWN},
                                                          {WM_KEYUP, VK_DOWN}}));
    EXPECT_TRUE(controlHeld);
}

TEST_F(InputTest, KeyEventsOfEachKindBecomeTheirOwnMessages)
{
    auto& display = zx::display::CurrentDisplay();
    // F10 alone is expected as an ordinary key here, whereas Windows itself reports it as a system
    // key.
    display.deliver(zx::display::KeyDown(VK_F10));
    display.deliver(zx::display::KeyUp(VK_F10));
    // This key carries 'f', yet no WM_CHAR may come of it while Alt is held; the only one expected
    // below is 0xE9.
    display.deliver(zx::display::KeyDown('F', 'f', {.alt = true}));
    display.deliver(zx::display::KeyUp('F', {.alt = true}));
    // As a signed char this is negative, so it must be widened without its sign to arrive as 0xE9.
    display.deliver(zx::display::Character('\xE9'));
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (auto& r : Collect({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR}))
        seen.emplace_back(r.message, r.wParam);
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_F10},
                                                          {WM_KEYUP, VK_F10},
                                                          {WM_SYSKEYDOWN, 'F'},
                                                          {WM_SYSKEYUP, 'F'},
                                                          {WM_CHAR, 0xE9}}))
        << "Alt makes system keys; a character without a key arrives as WM_CHAR alone";
}

TEST_F(InputTest, MouseGoesToTheWindowUnderThePointerInItsClientCoordinates)
{
    auto& display = zx::display::CurrentDisplay();
    display.deliver(MouseInput(MouseAction::Press, MouseButton::Left, 100, 40, true));
    display.deliver(MouseInput(MouseAction::Release, MouseButton::Left, 100, 40));
    display.deliver(MouseInput(MouseAction::Press, MouseButton::Right, 20, 20));
    auto got = Collect({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].window, m_list);
    // The list starts at 80,32, so the screen point 100,40 is 20,8 inside it.
    EXPECT_EQ(got[0].lParam, MAKELPARAM(20, 8));
    // The key flags show the state after the event: a press includes its own button, and the
    // release below no longer does.
    EXPECT_EQ(got[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(got[1].wParam, 0u);
    EXPECT_EQ(got[2].window, m_frame);
    // Lets the right button go again, since the display is shared with the other tests.
    display.deliver(MouseInput(MouseAction::Release, MouseButton::Right, 20, 20));
}

TEST_F(InputTest, SecondPressOnTheSameSpotIsADoubleClickAndCaptureTakesTheMouse)
{
    auto& display = zx::display::CurrentDisplay();
    for (int i = 0; i < 2; ++i) {
        display.deliver(MouseInput(MouseAction::Press, MouseButton::Left, 100, 40));
        display.deliver(MouseInput(MouseAction::Release, MouseButton::Left, 100, 40));
    }
    auto clicks = Collect({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    // The double click takes the place of the second WM_LBUTTONDOWN and does not follow it, so two
    // presses still give two messages.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].message, WM_LBUTTONDBLCLK);

    SetCapture(m_list);
    // The point 4,4 is on the frame, outside the list; only the capture brings the move to the
    // list.
    display.deliver(MouseInput(MouseAction::Move, MouseButton::Left, 4, 4));
    auto moves = Collect({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, m_list);
    // Left of the window the coordinate is negative, -76. GET_X_LPARAM keeps the sign, where
    // LOWORD would give 65460.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 4 - 80);
    ReleaseCapture();
}

TEST_F(InputTest, KeysTypedAheadReachTheWindowTheKeysBeforeThemGaveTheFocus)
{
    // Tab moves the focus to the frame; the key after it, sent in the same
    // burst, goes where a slow typist's would.
    RecordingClass::Get().OnMessage(WM_KEYDOWN, [&](HWND, WPARAM wp, LPARAM) {
        // By the time this runs, the 'A' has already been delivered. It reaches the frame only if
        // a key's window is chosen when the key is taken, not when it comes in.
        if (wp == VK_TAB)
            SetFocus(m_frame);
        return LRESULT{0};
    });
    auto& display = zx::display::CurrentDisplay();
    display.deliverKeyPress({VK_TAB, '\t'});
    display.deliverKeyPress({'A', 'a'});
    std::vector<std::pair<HWND, WPARAM>> seen;
    for (auto& r : Collect({WM_KEYDOWN}))
        seen.emplace_back(r.window, r.wParam);
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, WPARAM>>{{m_list, VK_TAB}, {m_frame, 'A'}}));
}

TEST_F(InputTest, AReleaseInTheSameBurstAsThePressThatTookTheMouseGoesToTheCapture)
{
    // The same rule for the mouse: the capture is set while the press is being handled, with the
    // release already waiting behind it.
    RecordingClass::Get().OnMessage(WM_LBUTTONDOWN, [](HWND w, WPARAM, LPARAM) {
        SetCapture(w);
        return LRESULT{0};
    });
    RecordingClass::Get().OnMessage(WM_LBUTTONUP, [](HWND, WPARAM, LPARAM) {
        ReleaseCapture();
        return LRESULT{0};
    });
    auto& display = zx::display::CurrentDisplay();
    display.deliver(MouseInput(MouseAction::Press, MouseButton::Left, 100, 40));
    display.deliver(MouseInput(MouseAction::Release, MouseButton::Left, 20, 140)); // on the frame, outside the list
    auto got = Collect({WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].window, m_list);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(got[1].window, m_list);
    // The release lies at -60,108 seen from the list; the casts to WORD pack the negative value
    // the way the message carries it.
    EXPECT_EQ(got[1].lParam, MAKELPARAM(static_cast<WORD>(20 - 80), static_cast<WORD>(140 - 32)))
        << "in the capturing window's coordinates";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, MovesNotYetTakenCollapseIntoTheLatest)
{
    auto& display = zx::display::CurrentDisplay();
    // Ten moves with no pump between them, so only the last, at 99, may be seen.
    for (int x = 90; x < 100; ++x)
        display.deliver(MouseInput(MouseAction::Move, MouseButton::None, x, 40));
    display.deliver(MouseInput(MouseAction::Press, MouseButton::Left, 100, 40));
    // This move must not merge with those before the press, or the press would be handled with the
    // pointer in the wrong place.
    display.deliver(MouseInput(MouseAction::Move, MouseButton::Left, 101, 40));
    display.deliver(MouseInput(MouseAction::Release, MouseButton::Left, 101, 40));
    std::vector<std::pair<UINT, int>> seen;
    for (auto& r : Collect({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}))
        seen.emplace_back(r.message, GET_X_LPARAM(r.lParam));
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, int>>{{WM_MOUSEMOVE, 99 - 80},
                                                       {WM_LBUTTONDOWN, 20},
                                                       {WM_MOUSEMOVE, 21},
                                                       {WM_LBUTTONUP, 21}}))
        << "presses and releases are never merged away";
}

TEST_F(InputTest, WheelTurnsTheFocusWindowWithItsDeltaAndKeys)
{
    // The pointer is at 8,8, over the frame, yet the list gets the turn because it has the focus.
    // The last argument holds Ctrl down.
    zx::display::CurrentDisplay().deliver(MouseInput(MouseAction::WheelDown, MouseButton::None, 8, 8, false, true));
    auto got = Collect({WM_MOUSEWHEEL});
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].window, m_list);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(got[0].wParam), MK_CONTROL);
}

TEST_F(InputTest, DisabledWindowsAndTheirChildrenGetNoInput)
{
    // Only the frame is disabled. The click lies on the list and the focus is there too, so both
    // must be stopped on account of the parent.
    EnableWindow(m_frame, FALSE);
    auto& display = zx::display::CurrentDisplay();
    display.deliver(MouseInput(MouseAction::Press, MouseButton::Left, 100, 40));
    display.deliver(MouseInput(MouseAction::Release, MouseButton::Left, 100, 40));
    display.deliverKeyPress({VK_RETURN, '\r'});
    EXPECT_TRUE(Collect({WM_LBUTTONDOWN, WM_KEYDOWN}).empty());
    EnableWindow(m_frame, TRUE);
}

TEST_F(InputTest, ScreenResizeRefitsWindowsThatFillTheScreen)
{
    auto& display = zx::display::CurrentDisplay();
    // The size is kept to be put back at the end, as later tests use the same display.
    const auto before = display.size();
    const auto grain = display.grain();
    // A top-level window left wholly to the default position and size is the one expected to fill
    // the screen.
    HWND full = CreateWindowExA(0, "RecordingWindow", "", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    zx::test::PumpUntilQuiet();
    RecordingClass::Get().Take();
    // The new size is counted in whole cells of the display, 100 by 30.
    const int width = 100 * grain.width, height = 30 * grain.height;
    display.deliver(zx::display::Resize(width, height));
    auto sizes = Collect({WM_SIZE});
    RECT client;
    GetClientRect(full, &client);
    EXPECT_EQ(client.right, width);
    EXPECT_EQ(client.bottom, height);
    // Other windows may report sizes too, so it is enough that one WM_SIZE to this window carries
    // the new size.
    bool sized = false;
    for (auto& r : sizes)
        sized = sized || (r.window == full && r.lParam == MAKELPARAM(width, height));
    EXPECT_TRUE(sized);
    GetClientRect(m_frame, &client);
    EXPECT_EQ(client.right, 320) << "a window of its own size keeps it";
    DestroyWindow(full);
    display.deliver(zx::display::Resize(before.width, before.height));
    // The restored size has to be worked through before the next test begins.
    zx::test::PumpUntilQuiet();
}

TEST_F(InputTest, CloseRequestFromTheDisplayPostsCloseToTheMainWindow)
{
    // Answering the message keeps it from DefWindowProcA, which would destroy the frame before
    // TearDown does.
    RecordingClass::Get().OnMessage(WM_CLOSE, [](HWND, WPARAM, LPARAM) { return LRESULT{0}; });
    zx::display::CurrentDisplay().deliver(zx::display::Close());
    auto got = Collect({WM_CLOSE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, m_frame);
}

} // namespace
