// Rows a second that the capture worker appends to the trace view while the
// user-interface thread serves its list messages and paints, on the display
// chosen by ZAVEX_DISPLAY (headless by default; run it in a terminal with
// ZAVEX_DISPLAY=tty to include the terminal's presentation).
//
//   BM_AppendBatch: one full batch (1249 records) from its first row to its
//     last cell, and the rows a second that gives.
//   BM_AppendBatchOnOwnThread: the same rows through the same list messages
//     sent by the user-interface thread itself (plain calls): what the list
//     view and the framework cost, without any handoff between threads.
//   BM_SpinningHandoffsOfABatch: the floor the handoffs of a batch set.
//   BM_NameBatch: naming the records of one full batch on the worker's side
//     (process name, function name, local time), one reused row, no list.
//   BM_SustainedCapture: the driver always has a full batch waiting; the
//     worker's own 100-ms poll sets the ceiling (about 12,500 rows a second).
//     Reports rows a second and the user-interface thread's processor use.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FakeZavexDevice.h"
#include "SpinningHandoff.h"
#include "app/CZavexGuiApp.h"
#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "trace/AppendRow.h"
#include "trace/CZavexGuiView.h"
#include "trace/TraceRows.h"

CZavexGuiApp theApp;

namespace {

constexpr int kFullBatch = 1249;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<EventRecord> FullBatch()
{
    std::vector<EventRecord> records(kFullBatch);
    for (int i = 0; i < kFullBatch; ++i)
        records[i] = {static_cast<WORD>(i % 60), 1234, 133000000000000000ULL + static_cast<ULONGLONG>(i) * 1000};
    return records;
}

void Pump()
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

void DispatchPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class Frame : public CWnd {
public:
    Frame()
    {
        CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr);
    }
};

// One view with a running capture over a fake driver, for the whole run.
struct Capture {
    Capture()
    {
        setenv("ZAVEX_DISPLAY", std::getenv("ZAVEX_DISPLAY") ? std::getenv("ZAVEX_DISPLAY") : "headless", 1);
        device = std::make_shared<FakeZavexDevice>();
        zx::iomgr::RegisterInProcessDevice("ZAVEX", device);
        theApp.m_hDevice = CreateFileA("\\\\.\\ZAVEX", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        view = new CZavexGuiView;
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1);
        view->OnInitialUpdate();
        ProcessNameMap names;
        names.SetAt(1234, "bash");
        view->m_processNames.ReplaceAll(std::move(names));
        view->m_selectedPids.Add(1234);
        view->OnTraceStart();
    }
    int rows() { return view->GetListCtrl().GetItemCount(); }

    Frame frame;
    std::shared_ptr<FakeZavexDevice> device;
    CZavexGuiView* view;
};

Capture& TheCapture()
{
    static Capture* capture = new Capture; // lives until the process ends
    return *capture;
}

void BM_AppendBatch(benchmark::State& state)
{
    Capture& capture = TheCapture();
    std::vector<double> uiCores;
    for (auto _ : state) {
        capture.view->OnTraceClear();
        capture.device->queue(FullBatch());
        while (capture.rows() == 0) // the worker's next poll takes the batch
            Pump();
        const double start = WallSeconds(), cpu = ThreadCpuSeconds();
        while (capture.rows() < kFullBatch || capture.view->GetListCtrl().GetItemText(kFullBatch - 1, 5).IsEmpty())
            Pump();
        const double wallUsed = WallSeconds() - start;
        state.SetIterationTime(wallUsed);
        uiCores.push_back((ThreadCpuSeconds() - cpu) / wallUsed);
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFullBatch, benchmark::Counter::kIsRate);
    state.counters["ui_thread_cores"] = Median(uiCores);
}
BENCHMARK(BM_AppendBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AppendBatchOnOwnThread(benchmark::State& state)
{
    Capture& capture = TheCapture();
    CZavexGuiView& view = *capture.view;
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    EncodeEventBatch(FullBatch(), batch);
    for (auto _ : state) {
        view.OnTraceClear();
        // The running worker finds no batch meanwhile and appends nothing.
        const std::vector<TraceRow> rows =
            BatchToRows(batch, 0, view.m_processNames, view.m_serviceAddresses, view.m_functionNames);
        const double start = WallSeconds();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            AppendRow(view.GetListCtrl(), rows[i], i, view.m_bAutoScroll);
            DispatchPending(); // paints when a round is due, as while a capture streams
        }
        state.SetIterationTime(WallSeconds() - start);
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFullBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendBatchOnOwnThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The reference in the same run: as many round trips between two spinning
// threads as a batch has sends (seven a row), with nothing served. A batch
// can cost this plus its work on the owner's own thread, not less.
void BM_SpinningHandoffsOfABatch(benchmark::State& state)
{
    SpinningHandoff handoff;
    for (auto _ : state) {
        const double start = WallSeconds();
        for (int i = 0; i < 7 * kFullBatch; ++i)
            handoff.roundTrip();
        state.SetIterationTime(WallSeconds() - start);
    }
}
BENCHMARK(BM_SpinningHandoffsOfABatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NameBatch(benchmark::State& state)
{
    Capture& capture = TheCapture();
    CZavexGuiView& view = *capture.view;
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    EncodeEventBatch(FullBatch(), batch);
    TraceRow row;
    CString name;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFullBatch; ++i) {
            const EventRecord record = DecodeEventRecord(batch, i);
            view.m_processNames.Lookup(record.processId, name);
            FillTraceRow(row, static_cast<int>(i), record, static_cast<LPCSTR>(name), view.m_serviceAddresses,
                         view.m_functionNames);
        }
        benchmark::DoNotOptimize(row);
    }
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFullBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NameBatch)->Unit(benchmark::kMicrosecond);

void BM_SustainedCapture(benchmark::State& state)
{
    Capture& capture = TheCapture();
    for (auto _ : state) {
        capture.view->OnTraceClear();
        for (int i = 0; i < 40; ++i)
            capture.device->queue(FullBatch());
        const double wall = WallSeconds(), cpu = ThreadCpuSeconds();
        const int goal = 30 * kFullBatch;
        while (capture.rows() < goal)
            Pump();
        const double wallUsed = WallSeconds() - wall, cpuUsed = ThreadCpuSeconds() - cpu;
        state.SetIterationTime(wallUsed);
        state.counters["rows_per_s"] = goal / wallUsed;
        state.counters["ui_thread_cores"] = cpuUsed / wallUsed;
        while (capture.device->pendingBatches() > 0) // drain what is left before the next round
            Pump();
    }
}
BENCHMARK(BM_SustainedCapture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
