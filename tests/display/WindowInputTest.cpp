// Real keyboard and mouse input through the X server's test extension
// (xdotool) reaching a window of the program as the platform's messages:
// keys with their modifiers, typed characters, Alt keys as system keys, the
// lock keys' states, clicks in client coordinates, a drag that leaves the
// window while the button is held, the wheel, and the pointer's shape while
// a wait runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "tests/display/WindowTesting.h"

// After the platform's headers: X11 defines names such as None as macros.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool control;
};
std::vector<Received> g_log;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
        SetCapture(window); // as a button or a drag does
        g_log.push_back({message, wParam, lParam, GetKeyState(VK_CONTROL) < 0});
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        g_log.push_back({message, wParam, lParam, GetKeyState(VK_CONTROL) < 0});
        return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        g_log.push_back({message, wParam, lParam, GetKeyState(VK_CONTROL) < 0});
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

using zavex_test::PumpUntil;

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DESKTOP();
        if (!Succeeds("command -v xdotool >/dev/null"))
            GTEST_SKIP() << "xdotool is not installed";
        WNDCLASSA c{};
        c.lpfnWndProc = RecordingProc;
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        c.lpszClassName = "WindowInputRecorder";
        RegisterClassA(&c);
        m_window = CreateWindowExA(0, "WindowInputRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr);
        SetFocus(m_window);
        window_test::PumpUntilQuiet();
        m_xWindow = Output("xdotool search --onlyvisible --pid " + std::to_string(::getpid()) + " | head -1");
        while (!m_xWindow.empty() && m_xWindow.back() == '\n')
            m_xWindow.pop_back();
        ASSERT_FALSE(m_xWindow.empty()) << "the program's window is not on the X server";
        // Keys go to the window under the pointer: there is no window manager.
        ASSERT_TRUE(Succeeds("xdotool mousemove --window " + m_xWindow + " 100 50"));
        window_test::PumpUntilQuiet();
        g_log.clear();
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    // The messages of one kind, once `count` of them have come.
    std::vector<Received> Await(UINT message, std::size_t count = 1)
    {
        std::vector<Received> found;
        PumpUntil([&] {
            found.clear();
            for (const Received& r : g_log)
                if (r.message == message)
                    found.push_back(r);
            return found.size() >= count;
        });
        return found;
    }

    HWND m_window = nullptr;
    std::string m_xWindow;
};

TEST_F(WindowInput, KeysArriveWithModifiersAndTypeTheirCharacters)
{
    ASSERT_TRUE(Succeeds("xdotool key a ctrl+s alt+f shift+Tab"));
    auto chars = Await(WM_CHAR, 3);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, 'a');   // typed text
    EXPECT_EQ(chars[1].wParam, 0x13u); // Ctrl+S made its control character
    EXPECT_EQ(chars[2].wParam, '\t');  // Shift+Tab
    auto downs = Await(WM_KEYDOWN, 4);
    std::vector<WPARAM> keys;
    for (const Received& r : downs)
        keys.push_back(r.wParam);
    EXPECT_NE(std::find(keys.begin(), keys.end(), WPARAM{'S'}), keys.end());
    for (const Received& r : downs)
        if (r.wParam == 'S') {
            EXPECT_TRUE(r.control) << "Ctrl is held while S goes down";
        }
    auto system = Await(WM_SYSKEYDOWN);
    ASSERT_FALSE(system.empty());
    auto systemChars = Await(WM_SYSCHAR);
    ASSERT_EQ(systemChars.size(), 1u);
    EXPECT_EQ(systemChars[0].wParam, 'f'); // what an access key looks for
    EXPECT_FALSE(Await(WM_KEYUP).empty());
}

TEST_F(WindowInput, LockKeysShowTheKeyboardsState)
{
    EXPECT_TRUE(zx::display::CurrentDisplay().capabilities().knowsLockKeys);
    const bool capsBefore = GetKeyState(VK_CAPITAL) & 1;
    ASSERT_TRUE(Succeeds("xdotool key Caps_Lock"));
    EXPECT_TRUE(PumpUntil([&] { return static_cast<bool>(GetKeyState(VK_CAPITAL) & 1) != capsBefore; }));
    EXPECT_EQ(zx::display::CurrentDisplay().lockKeys().capsLock, !capsBefore);
    ASSERT_TRUE(Succeeds("xdotool key Caps_Lock"));
    EXPECT_TRUE(PumpUntil([&] { return static_cast<bool>(GetKeyState(VK_CAPITAL) & 1) == capsBefore; }));
}

TEST_F(WindowInput, ClicksComeInClientCoordinatesAndTheWheelWithItsDelta)
{
    ASSERT_TRUE(Succeeds("xdotool mousemove --window " + m_xWindow + " 30 40 click 1 click 5"));
    auto presses = Await(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(presses[0].lParam), 40);
    EXPECT_EQ(Await(WM_LBUTTONUP).size(), 1u);
    auto wheel = Await(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_LT(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), 0); // button 5 turns the wheel down
}

TEST_F(WindowInput, ADragOutsideTheWindowStillReportsToTheCapture)
{
    // The program's window is 800 pixels high; the X screen goes on below it.
    ASSERT_TRUE(Succeeds("xdotool mousemove --window " + m_xWindow + " 50 50 mousedown 1"));
    // The window takes the capture when it handles the press; the platform
    // routes input as it arrives, so the drag goes on once it has.
    ASSERT_EQ(Await(WM_LBUTTONDOWN).size(), 1u);
    ASSERT_TRUE(Succeeds("xdotool mousemove --window " + m_xWindow + " 60 900 mouseup 1"));
    auto releases = Await(WM_LBUTTONUP);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(releases[0].lParam), 60);
    EXPECT_EQ(GET_Y_LPARAM(releases[0].lParam), 900);
    bool movedOutside = false;
    for (const Received& r : g_log)
        movedOutside = movedOutside || (r.message == WM_MOUSEMOVE && GET_Y_LPARAM(r.lParam) == 900);
    EXPECT_TRUE(movedOutside);
}

// The pointer's picture as the X server shows it.
std::vector<unsigned long> PointerShape(::Display* x)
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(x);
    if (!cursor)
        return {};
    std::vector<unsigned long> shape{cursor->width, cursor->height};
    shape.insert(shape.end(), cursor->pixels, cursor->pixels + cursor->width * cursor->height);
    XFree(cursor);
    return shape;
}

TEST_F(WindowInput, ThePointerIsTheWaitCursorWhileAWaitRuns)
{
    ::Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const auto arrow = PointerShape(x);
    AfxGetApp()->DoWaitCursor(1);
    AfxGetApp()->DoWaitCursor(1); // waits nest
    AfxGetApp()->DoWaitCursor(-1);
    EXPECT_TRUE(PumpUntil([&] { return PointerShape(x) != arrow; })) << "no wait cursor";
    AfxGetApp()->DoWaitCursor(-1);
    EXPECT_TRUE(PumpUntil([&] { return PointerShape(x) == arrow; })) << "the arrow did not come back";
    XCloseDisplay(x);
}

// A divider asks for the two-way arrow: the window's pointer changes, and
// back to the arrow off the divider; the wait cursor goes over it meanwhile.
TEST_F(WindowInput, ThePointerTakesTheShapeOfADividerAndComesBack)
{
    ::Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    auto& display = zx::display::CurrentDisplay();
    const auto arrow = PointerShape(x);
    display.showPointer(zx::display::Display::Pointer::SizeWestEast);
    EXPECT_TRUE(PumpUntil([&] { return PointerShape(x) != arrow; })) << "no resize pointer";
    const auto resize = PointerShape(x);
    AfxGetApp()->DoWaitCursor(1);
    EXPECT_TRUE(PumpUntil([&] { return PointerShape(x) != resize && PointerShape(x) != arrow; }))
        << "the wait cursor shows over it";
    AfxGetApp()->DoWaitCursor(-1);
    EXPECT_TRUE(PumpUntil([&] { return PointerShape(x) == resize; }));
    display.showPointer(zx::display::Display::Pointer::Arrow);
    EXPECT_TRUE(PumpUntil([&] { return PointerShape(x) == arrow; })) << "the arrow did not come back";
    XCloseDisplay(x);
}

} // namespace
