/*
 * Turns the first of four signals into a call of close on an ordinary thread. The handler counts
 * the signal and writes one byte to a pipe; Watch blocks on the other end and learns from the byte
 * whether to close, and why, or just to stop. The pipe and the thread exist before the handlers
 * are installed, and the destructor removes the handlers before it ends the thread and closes the
 * pipe.
 */
#include "platform/display/CloseSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zx::display {
namespace {

// What the handlers need lives in plain atomics and a pipe, so that they
// stay async-signal-safe.
int g_closePipe[2] = {-1, -1};
std::atomic<int> g_closeRequests{0};
std::atomic<void (*)()> g_beforeEnding{nullptr};
std::atomic<bool> g_watching{false};

constexpr int kCloseSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
constexpr char kClose = 'c';
constexpr char kHangUp = 'h';
constexpr char kStop = 's'; // the watcher itself is done

void Tell(char what)
{
    const int saved = errno;
    [[maybe_unused]] auto n = ::write(g_closePipe[1], &what, 1);
    errno = saved;
}

void OnCloseSignal(int signal)
{
    // The four signals share one count, so SIGINT and then SIGTERM ends the program by SIGTERM.
    // The raised signal stays blocked while its own handler runs and acts once that returns.
    if (g_closeRequests.fetch_add(1) > 0) {
        if (auto beforeEnding = g_beforeEnding.load())
            beforeEnding();
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    // A hang-up means nobody is at the screen any more.
    Tell(signal == SIGHUP ? kHangUp : kClose);
}

void SetHandlers(void (*handler)(int))
{
    for (int signal : kCloseSignals) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

// The first signal, on the watcher's thread.
void Watch(const std::function<void(CloseCause)>& close)
{
    char what = kStop;
    while (::read(g_closePipe[0], &what, 1) < 0 && errno == EINTR) {
    }
    if (what != kStop)
        close(what == kHangUp ? CloseCause::HangUp : CloseCause::Request);
}

// A forked child inherits the pipe: with the handlers still in place, a signal to the child would
// wake the parent's watcher.
void ResetInChild()
{
    for (int signal : kCloseSignals)
        ::signal(signal, SIG_DFL);
}

} // namespace

CloseSignals::CloseSignals(std::function<void(CloseCause)> close, void (*beforeEnding)())
{
    if (g_watching.exchange(true))
        return;
    if (::pipe2(g_closePipe, O_CLOEXEC) != 0) {
        g_watching.store(false);
        return;
    }
    m_watching = true;
    g_closeRequests.store(0);
    g_beforeEnding.store(beforeEnding);
    m_thread = std::thread([close = std::move(close)] { Watch(close); });
    SetHandlers(OnCloseSignal);
    static const bool resetsInChild = ::pthread_atfork(nullptr, nullptr, ResetInChild) == 0;
    (void)resetsInChild;
}

CloseSignals::~CloseSignals()
{
    if (!m_watching)
        return;
    SetHandlers(SIG_DFL);
    // If a signal's byte was read first, this one stays unread and the join waits for close to
    // return.
    Tell(kStop);
    m_thread.join();
    ::close(g_closePipe[0]);
    ::close(g_closePipe[1]);
    g_closePipe[0] = g_closePipe[1] = -1;
    g_beforeEnding.store(nullptr);
    g_watching.store(false);
}

} // namespace zx::display
