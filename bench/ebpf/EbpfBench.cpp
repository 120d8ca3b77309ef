// What the eBPF engine costs and how much it captures, measured side by side
// in one run (these machines drift; compare ratios, not earlier figures).
// Needs root. Run: bench/ebpf_bench --benchmark_repetitions=5
//                  --benchmark_report_aggregates_only=true
#include "BpftraceCounter.h"
#include "GetppidLoop.h"
#include "PacedProducers.h"

#include "zavexsys/core/EventQueue.h"
#include "zavexsys/ebpf/EbpfEngine.h"
#include "zavexsys/ebpf/FileTimeClock.h"

#include "zavex_cost_steps.skel.h"
#include "zavex_noop.skel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace zavexsys::bench {
namespace {

constexpr int kRounds = 15;
constexpr std::uint64_t kLoopCalls = 100'000;
constexpr std::uint64_t kStraceLoopCalls = 5'000;

class CountingSink final : public EventSink {
public:
    void push(std::span<const CapturedEvent> events) override { m_events += events.size(); }
    void countLost(std::uint64_t events) override { m_lost += events; }
    std::uint64_t events() const { return m_events; }
    std::uint64_t lost() const { return m_lost; }
    void reset()
    {
        m_events = 0;
        m_lost = 0;
    }

private:
    std::atomic<std::uint64_t> m_events{0};
    std::atomic<std::uint64_t> m_lost{0};
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct NoopDeleter {
    void operator()(zavex_noop* skeleton) const { zavex_noop__destroy(skeleton); }
};

std::string SelfPath()
{
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

bool Privileged(benchmark::State& state)
{
    if (geteuid() == 0)
        return true;
    state.SkipWithError("needs root (or CAP_BPF and CAP_PERFMON)");
    return false;
}

// ns per getppid call counted by bpftrace (the untraced time included):
// it takes seconds to start, so its rounds run as one block.
double BpftraceAdded(std::string& error)
{
    std::vector<double> counted;
    BpftraceCounter counter(getpid());
    error = counter.error();
    if (!error.empty())
        return -1;
    for (int round = 0; round < kRounds; ++round)
        counted.push_back(TimeGetppidLoop(kLoopCalls));
    return Median(counted);
}

// ns per getppid call of this process: untraced, under an attached no-op
// program (the floor), traced by the engine, while the engine watches only
// another process, counted by bpftrace, and (in a child) under strace -f.
// Each mode once per repetition, in one run.
void BM_GetppidAddedCost(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    std::unique_ptr<zavex_noop, NoopDeleter> noop(zavex_noop__open_and_load());
    if (!noop) {
        state.SkipWithError("cannot load the no-op program");
        return;
    }
    const std::string self = SelfPath();
    const std::uint16_t selfId = static_cast<std::uint16_t>(getpid());
    const std::uint16_t parentId = static_cast<std::uint16_t>(getppid());
    CountingSink sink;

    for (auto _ : state) {
        // Short interleaved rounds, medians per mode: the machine's speed
        // wanders between rounds, and every mode sees the same wander.
        std::vector<double> untraced, floor, traced, unselected;
        for (int round = 0; round < kRounds; ++round) {
            untraced.push_back(TimeGetppidLoop(kLoopCalls));

            zavex_noop__attach(noop.get());
            floor.push_back(TimeGetppidLoop(kLoopCalls));
            zavex_noop__detach(noop.get());

            ebpf::EbpfEngine engine;
            if (engine.start(sink) != 0) {
                state.SkipWithError("cannot start the engine");
                return;
            }
            engine.applyProcessList(std::span(&selfId, 1));
            traced.push_back(TimeGetppidLoop(kLoopCalls));
            engine.applyProcessList(std::span(&parentId, 1));
            unselected.push_back(TimeGetppidLoop(kLoopCalls));
            engine.stop();
        }
        const double base = Median(untraced);
        const double floorAdded = Median(floor) - base;
        const double tracedAdded = Median(traced) - base;
        const double unselectedAdded = Median(unselected) - base;
        const double strace = TimeGetppidLoopUnderStrace(self, kStraceLoopCalls);
        std::string bpftraceError;
        const double bpftrace = BpftraceAdded(bpftraceError);

        state.counters["untraced_ns"] = base;
        state.counters["floor_added_ns"] = floorAdded;
        state.counters["traced_added_ns"] = tracedAdded;
        state.counters["unselected_added_ns"] = unselectedAdded;
        state.counters["traced_vs_floor"] = tracedAdded / floorAdded;
        state.counters["unselected_vs_floor"] = unselectedAdded / floorAdded;
        if (bpftrace > 0) {
            state.counters["bpftrace_added_ns"] = bpftrace - base;
            state.counters["traced_vs_bpftrace"] = tracedAdded / (bpftrace - base);
        } else {
            state.SetLabel(bpftraceError);
        }
        if (strace > 0) {
            state.counters["strace_added_ns"] = strace - base;
            state.counters["strace_vs_traced"] = (strace - base) / tracedAdded;
        }
    }
    state.counters["records"] = static_cast<double>(sink.events());
    state.counters["lost"] = static_cast<double>(sink.lost());
}
BENCHMARK(BM_GetppidAddedCost)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

struct CostStepsDeleter {
    void operator()(zavex_cost_steps* skeleton) const { zavex_cost_steps__destroy(skeleton); }
};

// ns per getppid call added by each step of a traced call on its own,
// beside the floor: where the cost above the floor goes.
void BM_TracedCallSteps(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    std::unique_ptr<zavex_noop, NoopDeleter> noop(zavex_noop__open_and_load());
    std::unique_ptr<zavex_cost_steps, CostStepsDeleter> steps(zavex_cost_steps__open());
    if (!noop || !steps) {
        state.SkipWithError("cannot open the programs");
        return;
    }
    steps->bss->selected_tgid = static_cast<__u32>(getpid());
    if (zavex_cost_steps__load(steps.get()) != 0) {
        state.SkipWithError("cannot load the step programs");
        return;
    }
    steps->bss->selected_tgid = static_cast<__u32>(getpid());
    const std::pair<const char*, bpf_program*> programs[] = {
        {"filter", steps->progs.step_filter},
        {"filter_ktime", steps->progs.step_filter_ktime},
        {"filter_boot_clock", steps->progs.step_filter_boot_clock},
        {"filter_tai_clock", steps->progs.step_filter_tai_clock},
        {"filter_jiffies", steps->progs.step_filter_jiffies},
        {"filter_array_ring", steps->progs.step_filter_array_ring},
        {"filter_reserve_commit", steps->progs.step_filter_reserve},
        {"unselected_stamps", steps->progs.step_unselected_stamps},
        {"unselected_bitmap", steps->progs.step_unselected_bitmap},
    };
    for (auto _ : state) {
        std::vector<double> untraced, floor;
        std::vector<std::vector<double>> added(std::size(programs));
        for (int round = 0; round < kRounds; ++round) {
            untraced.push_back(TimeGetppidLoop(kLoopCalls));
            zavex_noop__attach(noop.get());
            floor.push_back(TimeGetppidLoop(kLoopCalls));
            zavex_noop__detach(noop.get());
            for (std::size_t i = 0; i < std::size(programs); ++i) {
                bpf_link* link = bpf_program__attach(programs[i].second);
                if (!link) {
                    state.SkipWithError("cannot attach a step program");
                    return;
                }
                added[i].push_back(TimeGetppidLoop(kLoopCalls));
                bpf_link__destroy(link);
            }
        }
        const double base = Median(untraced);
        const double floorAdded = Median(floor) - base;
        state.counters["floor_added_ns"] = floorAdded;
        for (std::size_t i = 0; i < std::size(programs); ++i)
            state.counters[std::string(programs[i].first) + "_added_ns"] = Median(added[i]) - base;
    }
}
BENCHMARK(BM_TracedCallSteps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Trial {
    double rate = 0; // calls made per second
    std::uint64_t lost = 0;
    std::uint64_t events = 0;
};

Trial RunTrial(ebpf::EbpfEngine& engine, CountingSink& sink, PacedProducers& producers, double target)
{
    constexpr auto kDuration = std::chrono::milliseconds(1000);
    sink.reset();
    if (engine.start(sink) != 0)
        return {};
    const auto ids = producers.ids();
    engine.applyProcessList(ids);
    const std::uint64_t calls = producers.run(target, kDuration);
    engine.stop();
    return {static_cast<double>(calls) * 1000.0 / kDuration.count(), sink.lost(), sink.events()};
}

// The highest getppid rate of many processes at which nothing is lost while
// the rings are drained only every 100 ms (the system's own read period,
// against the daemon's 5 ms), and the loss at twice that rate.
void BM_SustainedCapture(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    const int producerCount = std::max(2, static_cast<int>(std::thread::hardware_concurrency()) - 2);
    PacedProducers producers(producerCount);
    CountingSink sink;
    ebpf::EbpfEngine engine(std::chrono::milliseconds(100));

    for (auto _ : state) {
        Trial good{};
        Trial bad{};
        double target = 500'000;
        // Double until something is lost or the producers cannot keep up.
        while (true) {
            const Trial trial = RunTrial(engine, sink, producers, target);
            if (trial.lost > 0) {
                bad = trial;
                bad.rate = target;
                break;
            }
            good = trial;
            if (trial.rate < 0.9 * target)
                break;
            target *= 2;
        }
        if (bad.lost > 0) {
            double low = good.rate;
            double high = bad.rate;
            for (int step = 0; step < 5; ++step) {
                const double middle = (low + high) / 2;
                const Trial trial = RunTrial(engine, sink, producers, middle);
                if (trial.lost > 0)
                    high = middle;
                else {
                    good = trial;
                    low = middle;
                }
            }
        }
        const Trial twice = RunTrial(engine, sink, producers, 2 * good.rate);
        state.counters["no_loss_calls_per_s"] = good.rate;
        state.counters["at_2x_calls_per_s"] = twice.rate;
        state.counters["at_2x_lost"] = static_cast<double>(twice.lost);
        state.counters["at_2x_lost_fraction"] =
            twice.lost + twice.events ? static_cast<double>(twice.lost) / static_cast<double>(twice.lost + twice.events)
                                      : 0;
        state.counters["producer_bound"] = bad.lost == 0 ? 1 : 0;
    }
    state.counters["producers"] = producerCount;
}
BENCHMARK(BM_SustainedCapture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The production drain period (5 ms) under the producers' full speed, beside
// the same producers untraced: the loss, and what tracing costs many busy
// processes at once. The engine feeds the daemon's own queue, which lets
// nearly all of it go at this rate, as in the daemon.
void BM_FullSpeedAtDefaultDrain(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    const int producerCount = std::max(2, static_cast<int>(std::thread::hardware_concurrency()) - 2);
    PacedProducers producers(producerCount);
    constexpr double kFlatOut = 1e9;
    for (auto _ : state) {
        const double untraced = static_cast<double>(producers.run(kFlatOut, std::chrono::milliseconds(1000)));
        EventQueue queue;
        ebpf::EbpfEngine engine;
        if (engine.start(queue) != 0) {
            state.SkipWithError("cannot start the engine");
            return;
        }
        queue.beginCapture();
        engine.applyProcessList(producers.ids());
        const double traced = static_cast<double>(producers.run(kFlatOut, std::chrono::milliseconds(1000)));
        engine.stop();
        const auto statistics = queue.statistics();
        state.counters["untraced_calls_per_s"] = untraced;
        state.counters["traced_calls_per_s"] = traced;
        state.counters["traced_vs_untraced"] = traced / untraced;
        state.counters["lost"] = static_cast<double>(statistics.lostInKernel);
        state.counters["seen"] = static_cast<double>(statistics.seen);
    }
    state.counters["producers"] = producerCount;
}
BENCHMARK(BM_FullSpeedAtDefaultDrain)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::uint64_t FileTimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ebpf::kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(now.tv_sec) * 10'000'000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 100;
}

// The live view's lag under overload: the engine feeds the daemon's queue
// while a reader takes one full batch (1249) every 100 ms, as the capture
// worker does at best; producers call at 2x and 10x that ceiling. The age of
// the newest row each read hands over (what the screen would show last), in
// seconds, its median and highest once the queue has filled, and what gave
// way.
void BM_LiveViewLagUnderOverload(benchmark::State& state)
{
    if (!Privileged(state))
        return;
    constexpr double kCeiling = 1249 * 10.0;
    constexpr auto kRun = std::chrono::seconds(12);
    constexpr auto kSettle = std::chrono::seconds(6); // the queue fills in about 4 s at 2x
    const double overload = static_cast<double>(state.range(0));
    PacedProducers producers(4);
    for (auto _ : state) {
        EventQueue queue;
        ebpf::EbpfEngine engine;
        if (engine.start(queue) != 0) {
            state.SkipWithError("cannot start the engine");
            return;
        }
        const auto ids = producers.ids();
        queue.beginCapture();
        engine.applyProcessList(ids);
        std::thread calls([&] { producers.run(overload * kCeiling, kRun); });
        std::vector<double> ages;
        const auto begin = std::chrono::steady_clock::now();
        for (auto next = begin; next < begin + kRun; next += std::chrono::milliseconds(100)) {
            std::this_thread::sleep_until(next);
            const auto batch = queue.take(1249);
            if (!batch.empty() && std::chrono::steady_clock::now() - begin > kSettle)
                ages.push_back(static_cast<double>(FileTimeNow() - batch.back().fileTime) / 1e7);
        }
        calls.join();
        engine.applyProcessList({});
        queue.endCapture();
        engine.stop();
        const auto statistics = queue.statistics();
        state.counters["newest_row_age_s_median"] = Median(ages);
        state.counters["newest_row_age_s_max"] = ages.empty() ? 0 : *std::max_element(ages.begin(), ages.end());
        state.counters["seen"] = static_cast<double>(statistics.seen);
        state.counters["delivered"] = static_cast<double>(statistics.delivered);
        state.counters["dropped"] = static_cast<double>(statistics.droppedFromQueue);
        state.counters["lost_in_kernel"] = static_cast<double>(statistics.lostInKernel);
    }
}
BENCHMARK(BM_LiveViewLagUnderOverload)->Arg(2)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zavexsys::bench

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--getppid-loop") == 0)
        return zavexsys::bench::GetppidLoopMain(std::strtoull(argv[2], nullptr, 10));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
