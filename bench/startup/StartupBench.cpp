// From launch to "Ready" in the status bar, the whole program on a terminal
// of its own (a pseudo-terminal of 80 x 24), and what its driver daemon does
// while nothing is watched. Each launch installs and removes the driver
// service as a user's does; the first launch of a series is often the
// slowest, so every run is reported.
//
//   BM_LaunchToReady/real: from build/bin, the eBPF driver (needs root).
//   BM_LaunchToReady/sim: from build/sim, the scripted driver.
//   BM_IdleDaemonWakeups: context switches of the real driver's daemon over
//     5 s while the program runs and captures nothing.
// ZAVEX_BENCH_BUILD=DIR runs the programs of another build folder instead,
// so two builds can be compared in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "LaunchedProgram.h"

namespace {

namespace fs = std::filesystem;

struct RuntimeFolder {
    RuntimeFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zx-startbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~RuntimeFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    fs::path path;
};

constexpr auto kLimit = std::chrono::seconds(30);

fs::path BuildFolder()
{
    const char* other = std::getenv("ZAVEX_BENCH_BUILD");
    return other && *other ? fs::path(other) : fs::path(ZAVEX_BUILD_DIR);
}
fs::path Program() { return BuildFolder() / "bin" / "zavexgui"; }
fs::path RealDriverFolder() { return BuildFolder() / "bin"; }
fs::path SimDriverFolder() { return BuildFolder() / "sim"; }

void LaunchToReady(benchmark::State& state, fs::path (*driverFolder)(), bool needsRoot)
{
    if (needsRoot && geteuid() != 0) {
        state.SkipWithError("the real driver needs root");
        return;
    }
    for (auto _ : state) {
        RuntimeFolder runtime;
        zavex_bench::LaunchedProgram program(Program(), driverFolder(), runtime.path);
        const double seconds = program.secondsUntilShown("Ready", kLimit);
        if (seconds < 0) {
            state.SkipWithError("the program never showed Ready");
            return;
        }
        state.SetIterationTime(seconds);
        if (program.end() != 0) {
            state.SkipWithError("the program did not end in order");
            return;
        }
    }
}
BENCHMARK_CAPTURE(LaunchToReady, real, RealDriverFolder, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);
BENCHMARK_CAPTURE(LaunchToReady, sim, SimDriverFolder, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

void BM_IdleDaemonWakeups(benchmark::State& state)
{
    if (geteuid() != 0) {
        state.SkipWithError("the real driver needs root");
        return;
    }
    const fs::path driver = RealDriverFolder() / "ZAVEX.SYS";
    if (!zavex_bench::ProcessesOf(driver).empty()) {
        state.SkipWithError("a daemon of this build runs already");
        return;
    }
    for (auto _ : state) {
        RuntimeFolder runtime;
        zavex_bench::LaunchedProgram program(Program(), RealDriverFolder(), runtime.path);
        if (program.secondsUntilShown("Ready", kLimit) < 0) {
            state.SkipWithError("the program never showed Ready");
            return;
        }
        const auto daemons = zavex_bench::ProcessesOf(driver);
        if (daemons.size() != 1) {
            state.SkipWithError("no single daemon found");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1)); // start-up's own work settles
        const long long before = zavex_bench::ContextSwitches(daemons[0]);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        state.counters["switches_in_5s"] = static_cast<double>(zavex_bench::ContextSwitches(daemons[0]) - before);
        program.end();
    }
}
BENCHMARK(BM_IdleDaemonWakeups)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
