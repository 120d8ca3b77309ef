// Zavex on the headless display, its capture fed by the sim driver at a
// multiple of what the reader can take (1249 rows every 100 ms, about 12,490
// a second). The user-interface thread runs the application's own message
// loop; this thread watches the screen like a user: whenever a newer row
// shows, it notes how old that row's call is. At the end it reads the
// driver's counts and the status bar's loss pane.
//
//   build/bench/loss_bench [seconds]            2x and 10x, each in a process of its own
//   build/bench/loss_bench --overload K seconds one run at K times the ceiling
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CZavexGuiApp.h"
#include "bench/support/AppCaptureSession.h"
#include "platform/display/Display.h"
#include "trace/CaptureHealth.h"

CZavexGuiApp theApp;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zx::display::CurrentDisplay;

constexpr double kReaderCeilingPerSecond = 1249 * 10.0;
constexpr WORD kWatchedId = 4242;
constexpr const char* kWatchedName = "busy.exe";
// The sim sleeps this long between steps; short steps keep the load even.
constexpr int kStepMilliseconds = 10;
constexpr long kMsPerDay = 24L * 60 * 60 * 1000;
constexpr int kTimeColumn = 5;

// The largest row number among the trace rows on the screen: the first
// number of each line that shows the watched process.
std::optional<long> NewestRowShown(const std::string& screen)
{
    std::optional<long> newest;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(kWatchedName) == std::string::npos)
            continue;
        const size_t digit = line.find_first_of("0123456789");
        if (digit == std::string::npos)
            continue;
        const long row = std::strtol(line.c_str() + digit, nullptr, 10);
        newest = std::max(newest.value_or(row), row);
    }
    return newest;
}

// Milliseconds since local midnight, now and of a row's time text
// ("13:5.7' 42"), as the view formats it.
long LocalMsOfDayNow()
{
    FILETIME utc{}, local{};
    SYSTEMTIME t{};
    GetSystemTimeAsFileTime(&utc);
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &t);
    return ((t.wHour * 60L + t.wMinute) * 60L + t.wSecond) * 1000L + t.wMilliseconds;
}

std::optional<long> ParsedMsOfDay(const char* text)
{
    int h = -1, m = -1, s = -1, ms = -1;
    if (std::sscanf(text, "%d:%d.%d'%d", &h, &m, &s, &ms) != 4)
        return std::nullopt;
    return ((h * 60L + m) * 60L + s) * 1000L + ms;
}

// The time cell of a row, asked of the list the way any window would.
std::optional<long> RowTime(HWND list, long row)
{
    char text[64] = {};
    LVITEMA item{};
    item.iSubItem = kTimeColumn;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return ParsedMsOfDay(text);
}

// The screen's last line: the status bar.
std::string StatusLine(const std::string& screen)
{
    const size_t end = screen.find_last_not_of('\n');
    if (end == std::string::npos)
        return {};
    const size_t newline = screen.rfind('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return screen.substr(start, end + 1 - start);
}

double Quantile(std::vector<double> samples, double quantile)
{
    if (samples.empty())
        return -1;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(quantile * static_cast<double>(samples.size() - 1))];
}

std::string Grouped(ULONGLONG value) { return static_cast<LPCSTR>(WithThousandsSeparators(value)); }

// One capture at `overload` times the reader's ceiling for `seconds`.
int RunOverload(double overload, double seconds)
{
    const long perStep = std::lround(overload * kReaderCeilingPerSecond * kStepMilliseconds / 1000.0);
    zavex_bench::AppCaptureSession session(ZAVEX_SIM_DRIVER_DIR);
    if (!session.start("zavex-loss-bench",
                       "call 3 x" + std::to_string(perStep) + "\nsleep " + std::to_string(kStepMilliseconds) + "\n",
                       kWatchedId, kWatchedName)) {
        std::fprintf(stderr, "loss_bench: start-up failed\n");
        return 1;
    }
    const HWND list = session.view().m_hWnd;
    const double cpuBefore = session.uiCpuSeconds();
    const auto started = Clock::now();
    const auto until = started + std::chrono::duration<double>(seconds);
    // The age of each newer row as it first shows.
    std::vector<double> ages, settledAges;
    long newestSeen = -1;
    while (Clock::now() < until) {
        // Reading the screen takes its lock: a short pause between looks
        // keeps it from holding back the drawing it waits for.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::optional<long> newest = NewestRowShown(CurrentDisplay().screen().ToString());
        if (!newest || *newest <= newestSeen)
            continue;
        const long now = LocalMsOfDayNow();
        newestSeen = *newest;
        const std::optional<long> time = RowTime(list, newestSeen);
        if (!time)
            continue;
        const double age = static_cast<double>((now - *time + kMsPerDay) % kMsPerDay) / 1000.0;
        ages.push_back(age);
        // The queue fills in its first few seconds; the second half is the
        // capture as it stays.
        if (Clock::now() - started > (until - started) / 2)
            settledAges.push_back(age);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    const double uiShare = (session.uiCpuSeconds() - cpuBefore) / wall;
    const std::optional<CaptureStatistics> statistics = ReadCaptureStatistics(session.device());
    const std::string pane = StatusLine(CurrentDisplay().screen().ToString());
    const long rows = static_cast<long>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));

    std::printf("%.0fx the reader's ceiling (script: %ld calls every %d ms), %.1f s\n", overload, perStep,
                kStepMilliseconds, wall);
    if (statistics) {
        std::printf("  offered %.0f calls/s (%.1fx); %ld rows in the list, %.0f rows/s\n",
                    static_cast<double>(statistics->seen) / wall,
                    static_cast<double>(statistics->seen) / wall / kReaderCeilingPerSecond, rows,
                    static_cast<double>(rows) / wall);
        std::printf("  counted: seen %s = delivered %s + lost in kernel %s + dropped %s + waiting %s\n",
                    Grouped(statistics->seen).c_str(), Grouped(statistics->delivered).c_str(),
                    Grouped(statistics->lostInKernel).c_str(), Grouped(statistics->droppedFromQueue).c_str(),
                    Grouped(statistics->waiting).c_str());
    } else {
        std::printf("  the driver gave no statistics\n");
    }
    std::printf("  newest row shown, age when it shows: median %.2f s, worst %.2f s (%zu newer rows seen)\n",
                Quantile(ages, 0.5), Quantile(ages, 1.0), ages.size());
    std::printf("  the same in the second half: median %.2f s, p90 %.2f s, worst %.2f s\n", Quantile(settledAges, 0.5),
                Quantile(settledAges, 0.9), Quantile(settledAges, 1.0));
    std::printf("  user-interface thread: %.0f %% of a core\n", 100.0 * uiShare);
    std::printf("  status bar: %s\n", pane.c_str());
    return 0;
}

// Each overload in a fresh process: the sim reads its script once, when the
// driver starts.
int RunEach(double seconds)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string duration = std::to_string(seconds);
    for (const char* overload : {"2", "10"}) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(self.c_str(), self.c_str(), "--overload", overload, duration.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--overload") == 0)
        return RunOverload(std::atof(argv[2]), std::atof(argv[3]));
    return RunEach(argc > 1 ? std::max(4.0, std::atof(argv[1])) : 16.0);
}
