#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/display/Backends.h"

namespace zx::display {
namespace {

int g_closePipe[2] = {-1, -1};
std::atomic<int> g_closeRequests{0};

// A hang-up, termination, interrupt or quit signal closes the program in
// order, as on the terminal, so that a program without a screen still
// removes its driver service; a second one, if the program did not react,
// ends it the default way.
constexpr int kCloseSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

void OnCloseSignal(int signal)
{
    if (g_closeRequests.fetch_add(1) > 0) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    char c = 'c';
    const int saved = errno;
    [[maybe_unused]] auto n = ::write(g_closePipe[1], &c, 1);
    errno = saved;
}

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(int columns, int rows) : Display(columns, rows) {}
    // Nobody looks: boxes print their text and take their default answer.
    DisplayCapabilities capabilities() const override { return {}; }

    // The process's display lives as long as the process; so does this
    // thread. Only the first headless display of a process watches.
    void watchCloseSignals()
    {
        static std::atomic<bool> watching{false};
        if (watching.exchange(true) || ::pipe2(g_closePipe, O_CLOEXEC) != 0)
            return;
        std::thread([this] {
            char c;
            while (::read(g_closePipe[0], &c, 1) < 0 && errno == EINTR) {
            }
            deliver(Close());
        }).detach();
        for (int signal : kCloseSignals) {
            struct sigaction action {};
            action.sa_handler = OnCloseSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(signal, &action, nullptr);
        }
        // A forked child has no watching thread: the signals end it as usual.
        ::pthread_atfork(nullptr, nullptr, [] {
            for (int signal : kCloseSignals)
                ::signal(signal, SIG_DFL);
        });
    }
};

} // namespace

std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows)
{
    auto display = std::make_unique<HeadlessDisplay>(columns, rows);
    display->watchCloseSignals();
    return display;
}

} // namespace zx::display
