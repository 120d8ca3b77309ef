// The list view under a capture's load: a worker appends six-cell rows
// through SendMessage while the owner thread pumps, the way the capture
// worker fills the trace list. Reports rows per second and heap bytes per
// row (glibc's count of bytes in use, before and after).
#include <benchmark/benchmark.h>
#include <malloc.h>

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

size_t HeapInUse() { return mallinfo2().uordblks; }

HWND CreateTraceList(DWORD style) {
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
void SendTraceRow(HWND list, int index, char* text) {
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
    if (page != 0 && index % page == 0) SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

void BM_AppendRowsFromAnotherThread(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const size_t heapBefore = HeapInUse();
        HWND list = CreateTraceList(0);
        std::atomic<bool> done{false};
        state.ResumeTiming();
        std::thread worker([&] {
            char text[32];
            for (int i = 0; i < kRows; ++i) SendTraceRow(list, i, text);
            done = true;
        });
        while (!done.load(std::memory_order_acquire)) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        worker.join();
        state.PauseTiming();
        const size_t heapAfter = HeapInUse();
        state.counters["bytes_per_row"] = static_cast<double>(heapAfter - heapBefore) / kRows;
        DestroyWindow(list);
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRowsFromAnotherThread)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

// The same rows straight into the model: the cost of storage alone.
void BM_AppendRowsToTheModel(benchmark::State& state) {
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        zx::comctl32::ListModel model;
        static const char* const cells[] = {"explorer.exe", "1234", "67", "NtQueryInformationProcess", "23:59.59'999"};
        for (int i = 0; i < kRows; ++i) {
            zx::comctl32::ListRow row;
            row.texts.Set(0, std::to_string(i));
            int index = model.InsertRow(i, std::move(row), zx::comctl32::SortOrder::None);
            for (int sub = 1; sub <= 5; ++sub) model.SetText(index, sub, cells[sub - 1]);
        }
        state.counters["bytes_per_row"] = static_cast<double>(HeapInUse() - heapBefore) / kRows;
        benchmark::DoNotOptimize(model.Count());
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRowsToTheModel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// One repaint of a full screen of rows (40 rows) of a list holding a million.
void BM_PaintFullScreenOfRows(benchmark::State& state) {
    HWND list = CreateTraceList(0);
    char text[32];
    for (int i = 0; i < kRows; ++i) SendTraceRow(list, i, text);
    SendMessageA(list, LVM_ENSUREVISIBLE, kRows / 2, FALSE);
    for (auto _ : state) {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    DestroyWindow(list);
}
BENCHMARK(BM_PaintFullScreenOfRows)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
