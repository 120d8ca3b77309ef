// From launch to the painted main window of the whole program with the sim
// driver, under an X server (xvfb-run): the program is started from its sim
// folder and watched through the X server until a window of its process is
// mapped and its list shows white in the middle.
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long PidOf(::Display* x, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// The middle of the program's shown window is the list's white.
bool PaintedWindowOf(::Display* x, pid_t pid)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return false;
    bool painted = false;
    for (unsigned i = 0; i < count && !painted; ++i) {
        XWindowAttributes a{};
        if (PidOf(x, children[i]) != pid || !XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (XImage* image = XGetImage(x, children[i], a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap)) {
            painted = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFFFFFF;
            XDestroyImage(image);
        }
    }
    if (children)
        XFree(children);
    return painted;
}

void BM_LaunchToPaintedWindow(benchmark::State& state)
{
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        state.SkipWithError("no X server: run under xvfb-run");
        return;
    }
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    for (auto _ : state) {
        std::string pattern = (fs::temp_directory_path() / "zx-windowbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no runtime folder");
            break;
        }
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(ZAVEX_BUILD_DIR "/sim") != 0)
                _exit(126);
            setenv("ZAVEX_DISPLAY", "x11", 1);
            setenv("ZAVEX_RUNTIME_DIR", pattern.c_str(), 1);
            execl(ZAVEX_BUILD_DIR "/bin/zavexgui", "zavexgui", static_cast<char*>(nullptr));
            _exit(127);
        }
        bool painted = false;
        while (!(painted = PaintedWindowOf(x, pid)) && Clock::now() - start < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        std::error_code ignored;
        fs::remove_all(pattern, ignored);
        if (!painted) {
            state.SkipWithError("the window never showed painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    XCloseDisplay(x);
}
BENCHMARK(BM_LaunchToPaintedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

} // namespace

BENCHMARK_MAIN();
