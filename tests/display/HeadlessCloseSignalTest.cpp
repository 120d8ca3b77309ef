// A program without a screen closes its main window in order on a
// termination or hang-up signal, as on the terminal: its shutdown (which
// removes the driver service) must still run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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

// In the child: a main window and its message loop; the exit code is the
// quit code, so only an orderly close gives kClosedInOrder.
[[noreturn]] void RunMainWindow(int readyPipe)
{
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.lpszClassName = "CloseSignalMain";
    RegisterClassA(&windowClass);
    HWND main = CreateWindowExA(0, "CloseSignalMain", "main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr,
                                nullptr, nullptr, nullptr);
    char ready = main ? 'r' : 'x';
    [[maybe_unused]] auto n = ::write(readyPipe, &ready, 1);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    ::_exit(static_cast<int>(msg.wParam));
}

TEST(HeadlessCloseSignal, TerminationAndHangUpCloseTheMainWindowInOrder)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RunMainWindow(ready[1]);
        char state = 0;
        ASSERT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(state, 'r');
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << " ended the program without closing it";
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), kClosedInOrder) << "signal " << signal;
        }
    }
}

} // namespace
