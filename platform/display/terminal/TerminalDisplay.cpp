#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <time.h>

#include "platform/display/Backends.h"
#include "platform/display/CellDisplay.h"
#include "platform/display/Characters.h"
#include "platform/display/CloseSignals.h"
#include "platform/display/Presenter.h"
#include "platform/display/terminal/TerminalInput.h"
#include "platform/display/terminal/TerminalRender.h"

namespace zx::display {
namespace {

// The title saved on the terminal's title stack, alternate screen, hidden
// cursor, mouse press/release/motion in SGR form, bracketed paste; and back.
constexpr char kEnter[] =
    "\x1b[22;0t\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[?2004h\x1b[2J";
constexpr char kLeave[] =
    "\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";

constexpr int kEscapeWaitMs = 30;
// What the wake pipe of the input thread carries.
constexpr char kResize = 'r';
constexpr char kStop = 's'; // how long a lone ESC waits for the rest of a sequence

// State the signal handlers need lives outside the object, in plain
// atomics and a pipe, so that the handlers stay async-signal-safe.
std::atomic<bool> g_active{false};
termios g_saved{};
int g_wakePipe[2] = {-1, -1};
std::mutex g_writeMutex;               // the presenter never writes after the terminal was restored
std::atomic<bool> g_presenting{false}; // a frame is being written (seen by signal handlers)

void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void RestoreNow()
{
    if (!g_active.exchange(false))
        return;
    // A frame half written by the presenter would land on the restored
    // screen: let it finish (it writes no new one once inactive). Bounded,
    // in case the presenter itself is what crashed.
    for (int i = 0; i < 200 && g_presenting.load(); ++i) {
        timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    WriteAll(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

void OnCrash(int signal)
{
    RestoreNow();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void OnResizeSignal(int)
{
    char c = kResize;
    int saved = errno;
    [[maybe_unused]] auto n = ::write(g_wakePipe[1], &c, 1);
    errno = saved;
}

void Install(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

bool ScreenSize(int& columns, int& rows)
{
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

ColourDepth DetectDepth()
{
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm && (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0))
        return ColourDepth::TrueColour;
    return ColourDepth::Palette256;
}

class TerminalDisplay final : public CellDisplay {
public:
    TerminalDisplay(int columns, int rows) : CellDisplay(columns, rows), m_depth(DetectDepth()) {}

    DisplayCapabilities capabilities() const override
    {
        // A terminal sends no key releases and no lock-key states; once it
        // has hung up, a box would wait for an answer nobody can give.
        return {.personSees = !m_hungUp.load(), .knowsLockKeys = false, .setsTitle = true};
    }

    void present() override { m_presenter.present(); }

    PresentStatistics takePresentStatistics() override { return m_presenter.takeStatistics(); }

    bool canPresent() const { return m_presenter.valid(); }

    void start()
    {
        m_input = std::thread([this] { readInput(); });
        m_presenting = std::thread([this] { presentFrames(); });
    }

    // Both threads end and are joined.
    ~TerminalDisplay() override
    {
        m_stopping.store(true);
        m_presenter.wake();
        char stop = kStop;
        [[maybe_unused]] auto n = ::write(g_wakePipe[1], &stop, 1);
        for (std::thread* thread : {&m_input, &m_presenting})
            if (thread->joinable())
                thread->join();
    }

private:
    // Frames until the terminal is restored, which ends the presenting.
    void presentFrames()
    {
        while (g_active.load() && !m_stopping.load()) {
            m_presenter.sleep();
            m_presenter.leavePainterProcessor();
            m_presenter.presentIfDue([this] { writeChanges(); });
        }
    }

    // Writes what changed in the cells since the frame shown.
    void writeChanges()
    {
        std::optional<CellChanges> changes = screen().takeChanges();
        if (!changes)
            return;
        if (changes->all || m_shown.size() != changes->cells.size()) {
            m_shown.clear();
            m_out = "\x1b[0m\x1b[2J";
        } else {
            m_out.clear();
        }
        RenderFrame(m_shown, changes->cells, changes->columns, changes->rows, m_depth, m_out);
        {
            std::lock_guard lock(g_writeMutex);
            g_presenting.store(true);
            if (!g_active.load()) {
                g_presenting.store(false);
                return;
            }
            WriteAll(STDOUT_FILENO, m_out.data(), m_out.size());
            g_presenting.store(false);
        }
        m_shown = std::move(changes->cells);
    }

    void readInput()
    {
        std::string pending;
        std::vector<InputEvent> events;
        char buffer[4096];
        while (!m_stopping.load()) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
            int timeout = pending.empty() ? -1 : kEscapeWaitMs;
            int ready = ::poll(fds, 2, timeout);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents & POLLIN) {
                char signals[64];
                ssize_t n = ::read(g_wakePipe[0], signals, sizeof signals);
                for (ssize_t i = 0; i < n; ++i)
                    handleSignal(signals[i]);
            }
            bool atEnd = ready == 0;
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0 && errno != EINTR && errno != EAGAIN) {
                    // The terminal is gone: the same as a hang-up.
                    m_hungUp.store(true);
                    deliverClose();
                    return;
                }
                if (n > 0)
                    pending.append(buffer, static_cast<std::size_t>(n));
            }
            if (pending.empty())
                continue;
            events.clear();
            std::size_t used = DecodeTerminalInput(pending, atEnd, grain(), events);
            pending.erase(0, used);
            for (const InputEvent& event : events) {
                if (const auto* press = std::get_if<KeyDownEvent>(&event))
                    deliverKeyPress(*press);
                else
                    deliver(event);
            }
        }
    }

    // A resize, or the display's end.
    void handleSignal(char what)
    {
        if (what != kResize)
            return;
        int columns, rows;
        if (!ScreenSize(columns, rows))
            return;
        screen().changedAll();
        deliver(Resize(columns * grain().width, rows * grain().height));
        m_presenter.wantFrame();
    }

    void deliverClose() { deliver(Close()); }

    void close(CloseCause cause)
    {
        if (cause == CloseCause::HangUp)
            m_hungUp.store(true);
        deliverClose();
    }

    void showTitle(std::string_view title) override
    {
        std::string out = "\x1b]2;" + PrintableUtf8(title) + "\x07";
        std::lock_guard lock(g_writeMutex);
        if (g_active.load())
            WriteAll(STDOUT_FILENO, out.data(), out.size());
    }

    ColourDepth m_depth;
    std::atomic<bool> m_hungUp{false};
    Presenter m_presenter;
    std::atomic<bool> m_stopping{false};
    std::thread m_input;
    std::thread m_presenting;
    // The presenting thread's: what the terminal shows.
    std::vector<Cell> m_shown;
    std::string m_out;
    // Last, so that it is gone before anything a close would reach. A second
    // signal puts the terminal back before it ends the program.
    CloseSignals m_closeSignals{[this](CloseCause cause) { close(cause); }, RestoreNow};
};

} // namespace

void RestoreTerminal()
{
    std::lock_guard lock(g_writeMutex);
    RestoreNow();
}

std::unique_ptr<Display> CreateTerminalDisplay()
{
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        return nullptr;
    int columns, rows;
    if (!ScreenSize(columns, rows))
        return nullptr;
    if (::tcgetattr(STDIN_FILENO, &g_saved) != 0)
        return nullptr;
    auto display = std::make_unique<TerminalDisplay>(columns, rows);
    if (!display->canPresent() || ::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;

    // Raw: every key reaches the program, Ctrl+C, Ctrl+Z and Ctrl+S included.
    termios raw = g_saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return nullptr;
    g_active.store(true);
    WriteAll(STDOUT_FILENO, kEnter, sizeof kEnter - 1);

    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        Install(signal, OnCrash);
    Install(SIGWINCH, OnResizeSignal);
    std::atexit(RestoreTerminal);

    display->start();
    return display;
}

} // namespace zx::display
