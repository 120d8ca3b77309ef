// The list view under a capture's load: a worker appends six-cell rows
// through SendMessage while the owner thread pumps, the way the capture
// worker fills the trace list. Reports rows per second and bytes per row
// (resident memory of the process, before and after, and the model's own
// count); painting and scrolling a list of millions beside one of 100 rows;
// and how much of its memory a clear() gives back to the system.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/comctl32/ListModel.h"
#include "platform/comctl32/comctl32.h"

namespace {

constexpr int kRows = 1'000'000;
const char* const kTitles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
const int kWidths[] = {50, 100, 50, 70, 200, 100};

size_t ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return 0;
    unsigned long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Heap in use by malloc plus the pages mapped by the list itself.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

HWND CreateTraceList(DWORD style)
{
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    InitCommonControls();
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_VISIBLE | LVS_REPORT | style, 0, 0, 640, 16 + 40 * 16, nullptr,
                                nullptr, nullptr, nullptr);
    for (int i = 0; i < 6; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = kWidths[i];
        column.pszText = const_cast<char*>(kTitles[i]);
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    return list;
}

// One trace row, as the capture worker sends it: insert, five cells, page query, maybe scroll.
void SendTraceRow(HWND list, int index, char* text)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    std::snprintf(text, 32, "%d", index);
    item.pszText = text;
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    static const char* const cells[] = {"explorer.exe", "1234", "67", "NtQueryInformationProcess", "23:59.59'999"};
    for (int sub = 1; sub <= 5; ++sub) {
        LVITEMA cell{};
        cell.mask = LVIF_TEXT;
        cell.iItem = index;
        cell.iSubItem = sub;
        cell.pszText = const_cast<char*>(cells[sub - 1]);
        SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&cell));
    }
    int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    if (page != 0 && index % page == 0)
        SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

void BM_AppendRowsFromAnotherThread(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const size_t residentBefore = ResidentBytes();
        HWND list = CreateTraceList(0);
        std::atomic<bool> done{false};
        state.ResumeTiming();
        std::thread worker([&] {
            char text[32];
            for (int i = 0; i < kRows; ++i)
                SendTraceRow(list, i, text);
            done = true;
        });
        while (!done.load(std::memory_order_acquire)) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        worker.join();
        state.PauseTiming();
        state.counters["resident_bytes_per_row"] = static_cast<double>(ResidentBytes() - residentBefore) / kRows;
        DestroyWindow(list);
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRowsFromAnotherThread)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

void AppendTraceRowsToModel(zx::comctl32::ListModel& model, int rows)
{
    static const char* const pids[] = {"1234", "987", "31337", "4"};
    static const char* const names[] = {"explorer.exe", "bash", "zavexgui", "systemd"};
    static const char* const functions[] = {"NtQueryInformationProcess", "NtClose", "NtReadFile", ""};
    char number[16], call[16], time[32];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(number, sizeof number, "%d", i);
        std::snprintf(call, sizeof call, "%d", i % 300);
        std::snprintf(time, sizeof time, "%d:%d.%d'%3d", (i / 3600000) % 24, (i / 60000) % 60, (i / 1000) % 60,
                      i % 1000);
        zx::comctl32::ListRow row;
        row.label = number;
        const int index = model.insertRow(i, std::move(row), zx::comctl32::SortOrder::None);
        model.setText(index, 1, names[i % 4]);
        model.setText(index, 2, pids[i % 4]);
        model.setText(index, 3, call);
        model.setText(index, 4, functions[i % 4]);
        model.setText(index, 5, time);
    }
}

// The same kind of rows straight into the model: the cost of storage alone.
void BM_AppendRowsToTheModel(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const size_t residentBefore = ResidentBytes(), heapBefore = HeapInUse();
        zx::comctl32::ListModel model;
        AppendTraceRowsToModel(model, rows);
        state.counters["resident_bytes_per_row"] = static_cast<double>(ResidentBytes() - residentBefore) / rows;
        state.counters["heap_bytes_per_row"] = static_cast<double>(HeapInUse() - heapBefore) / rows;
        state.counters["model_bytes_per_row"] = static_cast<double>(model.rowBytes()) / rows;
        state.counters["resident_MB"] = static_cast<double>(ResidentBytes() - residentBefore) / 1e6;
        benchmark::DoNotOptimize(model.count());
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRowsToTheModel)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_AppendRowsToTheModel)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

HWND TraceListOf(int rows)
{
    HWND list = CreateTraceList(0);
    char text[32];
    for (int i = 0; i < rows; ++i)
        SendTraceRow(list, i, text);
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows / 2), FALSE);
    return list;
}

// One repaint of a full screen of rows (40 rows): 100 rows as the reference.
void BM_PaintFullScreenOfRows(benchmark::State& state)
{
    HWND list = TraceListOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    DestroyWindow(list);
}
BENCHMARK(BM_PaintFullScreenOfRows)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// One row down or up and the repaint it causes, in the middle of the list.
void BM_ScrollOneRowAndPaint(benchmark::State& state)
{
    HWND list = TraceListOf(static_cast<int>(state.range(0)));
    int step = 16;
    for (auto _ : state) {
        SendMessageA(list, LVM_SCROLL, 0, step);
        UpdateWindow(list);
        step = -step;
    }
    DestroyWindow(list);
}
BENCHMARK(BM_ScrollOneRowAndPaint)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Resident memory before a million rows, with them, and after clear()
// (LVM_DELETEALLITEMS): what the list keeps from a capture once cleared.
void BM_ClearGivesMemoryBack(benchmark::State& state)
{
    HWND list = CreateTraceList(0);
    for (auto _ : state) {
        const size_t before = ResidentBytes();
        char text[32];
        for (int i = 0; i < kRows; ++i)
            SendTraceRow(list, i, text);
        const size_t full = ResidentBytes();
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        const size_t after = ResidentBytes();
        state.counters["before_MB"] = static_cast<double>(before) / 1e6;
        state.counters["full_MB"] = static_cast<double>(full) / 1e6;
        state.counters["after_clear_MB"] = static_cast<double>(after) / 1e6;
        state.counters["after_over_before"] = static_cast<double>(after) / static_cast<double>(before);
    }
    DestroyWindow(list);
}
BENCHMARK(BM_ClearGivesMemoryBack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
