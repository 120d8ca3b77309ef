// What zavex-trace costs a traced program and what it keeps up with.
//
// BM_AddedCostPerCall: ns a getppid call gains, in a child process timing
// its own loop: under an attached no-op program (the floor any tracer on
// the tracepoint pays), under zavex-trace, strace -f and perf trace; short
// interleaved rounds, medians, ratios to the floor.
//
// BM_SustainedToFile: a child calling getppid flat out (several million a
// second) for 10 s under zavex-trace -o FILE: the rows written, the calls
// lost (zavex-trace's exit status and stderr), its processor share and its
// resident memory early and late in the run.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../ebpf/GetppidLoop.h"
#include "zavex_noop.skel.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kLoopCalls = 2'000'000;
constexpr std::uint64_t kSlowLoopCalls = 20'000; // under strace and perf trace
constexpr int kRounds = 5;

std::uint64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000 + static_cast<std::uint64_t>(now.tv_nsec);
}

// In the child: calls getppid for `seconds`, prints how many it made.
int LoopForMain(double seconds)
{
    const auto end = MonotonicNs() + static_cast<std::uint64_t>(seconds * 1e9);
    std::uint64_t calls = 0;
    while (MonotonicNs() < end) {
        for (int i = 0; i < 1000; ++i)
            syscall(SYS_getppid);
        calls += 1000;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(calls));
    return 0;
}

std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs argv with its standard output read back; the child's exit status
// goes to status. pid gets the child's id while it runs (for sampling).
std::string RunAndRead(const std::vector<std::string>& arguments, int& status,
                       const std::function<void(pid_t)>& whileRunning = {})
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::thread sampler;
    if (whileRunning)
        sampler = std::thread([&] { whileRunning(child); });
    std::string text;
    char piece[256];
    for (ssize_t got; (got = read(out[0], piece, sizeof piece)) > 0;)
        text.append(piece, static_cast<std::size_t>(got));
    close(out[0]);
    waitpid(child, &status, 0);
    if (sampler.joinable())
        sampler.join();
    return text;
}

double TimeLoop(const std::vector<std::string>& prefix, std::uint64_t calls)
{
    std::vector<std::string> arguments = prefix;
    arguments.insert(arguments.end(), {SelfPath(), "--getppid-loop", std::to_string(calls)});
    int status = 0;
    const std::string text = RunAndRead(arguments, status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return -1;
    return std::stod(text);
}

std::vector<std::string> ZavexTrace(const std::string& output)
{
    return {ZAVEX_TRACE, "--driver", ZAVEX_EBPF_DRIVER, "-o", output, "--"};
}

struct NoopDeleter {
    void operator()(zavex_noop* skeleton) const { zavex_noop__destroy(skeleton); }
};

bool Privileged(benchmark::State& state)
{
    if (geteuid() != 0) {
        state.SkipWithError("needs root: zavex-trace loads a BPF program");
        return false;
    }
    return true;
}

void BM_AddedCostPerCall(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    std::unique_ptr<zavex_noop, NoopDeleter> noop(zavex_noop__open_and_load());
    if (!noop) {
        state.SkipWithError("cannot load the no-op program");
        return;
    }
    for (auto _ : state) {
        std::vector<double> untraced, floor, traced, strace, perf;
        for (int round = 0; round < kRounds; ++round) {
            untraced.push_back(TimeLoop({}, kLoopCalls));
            zavex_noop__attach(noop.get());
            floor.push_back(TimeLoop({}, kLoopCalls));
            zavex_noop__detach(noop.get());
            traced.push_back(TimeLoop(ZavexTrace("/dev/null"), kLoopCalls));
            strace.push_back(TimeLoop({"strace", "-f", "-qq", "-o", "/dev/null"}, kSlowLoopCalls));
            perf.push_back(TimeLoop({"perf", "trace", "-o", "/dev/null"}, kSlowLoopCalls));
        }
        const double base = Median(untraced);
        const double floorAdded = Median(floor) - base;
        state.counters["untraced_ns"] = base;
        state.counters["floor_added_ns"] = floorAdded;
        state.counters["zavex_trace_added_ns"] = Median(traced) - base;
        state.counters["strace_added_ns"] = Median(strace) - base;
        state.counters["perf_trace_added_ns"] = Median(perf) - base;
        state.counters["zavex_trace_vs_floor"] = (Median(traced) - base) / floorAdded;
        state.counters["strace_vs_zavex_trace"] = (Median(strace) - base) / (Median(traced) - base);
        state.counters["perf_trace_vs_zavex_trace"] = (Median(perf) - base) / (Median(traced) - base);
    }
}
BENCHMARK(BM_AddedCostPerCall)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// utime + stime of one process (not its children), in clock ticks.
long long CpuTicksOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    std::string field;
    for (char c : text.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Fields 14 and 15 of the whole line; the list starts at field 3.
    return fields.size() > 13 ? std::stoll(fields[11]) + std::stoll(fields[12]) : -1;
}

long long ResidentKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

void BM_SustainedToFile(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    const double seconds = 10;
    const fs::path file = fs::temp_directory_path() / ("zavex-trace-bench-" + std::to_string(getpid()) + ".txt");
    for (auto _ : state) {
        std::vector<std::string> arguments = ZavexTrace(file.string());
        arguments.insert(arguments.end(), {SelfPath(), "--getppid-for", std::to_string(seconds)});
        long long ticks = 0, earlyKiB = 0, lateKiB = 0;
        int status = 0;
        const auto begin = std::chrono::steady_clock::now();
        const std::string calls = RunAndRead(arguments, status, [&](pid_t trace) {
            for (int tenth = 0;; ++tenth) {
                const long long now = CpuTicksOf(trace);
                if (now < 0)
                    return;
                ticks = now;
                const long long kib = ResidentKiB(trace);
                if (tenth == 20)
                    earlyKiB = kib;
                if (kib > 0)
                    lateKiB = kib;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::uintmax_t rows = 0;
        {
            std::ifstream in(file, std::ios::binary);
            rows = static_cast<std::uintmax_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
        }
        fs::remove(file);
        const double made = calls.empty() ? 0 : std::stod(calls);
        state.counters["calls_made_per_s"] = made / seconds;
        state.counters["rows_written"] = static_cast<double>(rows);
        state.counters["rows_per_s"] = static_cast<double>(rows) / elapsed;
        // Besides its getppid calls the child makes those of its start and end.
        state.counters["exit_status"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        state.counters["nothing_lost"] = WIFEXITED(status) && WEXITSTATUS(status) == 0 && rows >= made ? 1 : 0;
        state.counters["zavex_trace_cpu_share"] =
            static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
        state.counters["rss_kib_at_2s"] = static_cast<double>(earlyKiB);
        state.counters["rss_kib_at_end"] = static_cast<double>(lateKiB);
    }
}
BENCHMARK(BM_SustainedToFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--getppid-loop") == 0)
        return zavexsys::bench::GetppidLoopMain(std::strtoull(argv[2], nullptr, 10));
    if (argc == 3 && std::strcmp(argv[1], "--getppid-for") == 0)
        return LoopForMain(std::strtod(argv[2], nullptr));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
