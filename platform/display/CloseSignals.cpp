/*
 * Carries a signal from its handler to an ordinary thread through a pipe: the handler writes one
 * byte, and the thread blocked in read wakes and runs the callback. Handlers may use only
 * async-signal-safe calls, so the callback cannot run there.
 */
#include "platform/display/CloseSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace zx::display {
namespace {

int g_closePipe[2] = {-1, -1};
std::atomic<int> g_closeRequests{0};

constexpr int kCloseSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

void OnCloseSignal(int signal)
{
    // The first signal sees the old count 0; a later one of any watched kind takes this branch.
    if (g_closeRequests.fetch_add(1) > 0) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    char c = 'c';
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    [[maybe_unused]] auto n = ::write(g_closePipe[1], &c, 1);
    errno = saved;
}

} // namespace

void WatchCloseSignals(std::function<void()> close)
{
    static std::atomic<bool> watching{false};
    if (watching.exchange(true) || ::pipe2(g_closePipe, O_CLOEXEC) != 0)
        return;
    // Lives as long as the process, as the display it closes does.
    std::thread([close = std::move(close)] {
        char c;
        while (::read(g_closePipe[0], &c, 1) < 0 && errno == EINTR) {
        }
        close();
    }).detach();
    for (int signal : kCloseSignals) {
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
    ::pthread_atfork(nullptr, nullptr, [] {
        // A child inherits the pipe but not the thread, so its handler would wake the parent's.
        for (int signal : kCloseSignals)
            ::signal(signal, SIG_DFL);
    });
}

} // namespace zx::display
