// A program without a screen closes its main window in order on every
// signal that asks it to end (termination, hang-up, interrupt, quit), as on
// the terminal: its shutdown (which removes the driver service) must still run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/display/Display.h"
#include "platform/windows.h"

namespace {

constexpr int kClosedInOrder = 42;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(kClosedInOrder);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

enum class Screen { Headless, PipedOutput };

HWND CreateMainWindow()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.lpszClassName = "CloseSignalMain";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "CloseSignalMain", "main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr, nullptr,
                           nullptr, nullptr);
}

[[noreturn]] void RunMessageLoop()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    ::_exit(static_cast<int>(msg.wParam));
}

// In the child: a main window and its message loop; the exit code is the
// quit code, so only an orderly close gives kClosedInOrder.
[[noreturn]] void RunMainWindow(int readyPipe, Screen screen)
{
    if (screen == Screen::Headless) {
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
    } else {
        // Nothing chosen and the output piped: no terminal to draw on.
        ::unsetenv("ZAVEX_DISPLAY");
        int output[2];
        if (::pipe(output) != 0 || ::dup2(output[1], STDOUT_FILENO) < 0)
            ::_exit(1);
    }
    HWND main = CreateMainWindow();
    char ready = main ? 'r' : 'x';
    [[maybe_unused]] auto n = ::write(readyPipe, &ready, 1);
    RunMessageLoop();
}

TEST(HeadlessCloseSignal, EveryEndingSignalClosesTheMainWindowInOrder)
{
    struct {
        int signal;
        Screen screen;
    } const cases[] = {
        {SIGTERM, Screen::Headless}, {SIGHUP, Screen::Headless},    {SIGINT, Screen::Headless},
        {SIGQUIT, Screen::Headless}, {SIGINT, Screen::PipedOutput}, {SIGQUIT, Screen::PipedOutput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal
                                        << (c.screen == Screen::Headless ? ", headless" : ", piped"));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RunMainWindow(ready[1], c.screen);
        char state = 0;
        ASSERT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(state, 'r');
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "the signal ended the program without closing it";
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), kClosedInOrder);
        }
    }
}

// A close asked for while the program starts, before it has a window (a
// signal, the window system gone while the window opened), is not lost: the
// first main window is closed in order as soon as it exists.
TEST(HeadlessCloseSignal, ACloseBeforeTheFirstWindowClosesItInOrder)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10); // a close that was lost ends the child by the alarm
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
        zx::display::CurrentDisplay().deliver(zx::display::Close());
        if (!CreateMainWindow())
            ::_exit(1);
        RunMessageLoop();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the close was lost";
    EXPECT_EQ(WEXITSTATUS(status), kClosedInOrder);
}

} // namespace
