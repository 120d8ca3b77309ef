// A full repaint of the trace list on the headless screen (80 x 24 cells):
// the rows drawn by CListViewEx, and for comparison by the control itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "listctrl/CListViewEx.h"

namespace {

// Set while globals are initialised, so the variable is in place before main runs and the first
// window is created.
const bool kHeadless = [] {
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    return true;
}();

// Parent window for one benchmark run, 640 x 384 pixels: 80 x 24 cells of 8 x 16. Destroying it
// also destroys the list inside it.
class BenchFrame : public CWnd {
public:
    BenchFrame() { CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr, nullptr); }
    ~BenchFrame() override { DestroyWindow(); }
};

// The caller must not delete the returned view, which goes when the frame's window is destroyed.
CListViewEx* CreateTraceList(BenchFrame& frame)
{
    auto* view = new CListViewEx; // deletes itself with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS, CRect(0, 0, 640, 384), &frame, 1);
    CListCtrl& list = view->GetListCtrl();
    const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
    const int widths[] = {50, 100, 50, 70, 200, 100};
    for (int i = 0; i < 6; ++i)
        list.InsertColumn(i, titles[i], LVCFMT_LEFT, widths[i], i);
    for (int i = 0; i < 10000; ++i) {
        const std::string number = std::to_string(i);
        const int row = list.InsertItem(i, number.c_str());
        list.SetItemText(row, 1, "systemd-journald");
        list.SetItemText(row, 2, "1234");
        list.SetItemText(row, 3, "232");
        // Alternates a 20-character name with one of 47, so that the repaint meets both short and
        // overlong text.
        list.SetItemText(row, 4, i % 2 ? "__x64_sys_epoll_wait" : "__x64_sys_a_function_name_too_long_for_its_cell");
        list.SetItemText(row, 5, "12:30:45'123");
    }
    // One row is selected and focused, so the highlighted case is part of the repaint too.
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return view;
}

void RepaintWholeList(benchmark::State& state, BOOL fullRow)
{
    BenchFrame frame;
    CListViewEx* view = CreateTraceList(frame);
    view->EnableFullRowSelect(fullRow);
    // The first paint happens here, outside the timed loop.
    UpdateWindow(frame.m_hWnd);
    for (auto _ : state) {
        // Marks the whole client area as needing paint; UpdateWindow then paints at once, with no
        // message loop needed.
        InvalidateRect(view->m_hWnd, nullptr, FALSE);
        UpdateWindow(view->m_hWnd);
    }
}

void BM_RepaintTraceScreenFullRow(benchmark::State& state) { RepaintWholeList(state, TRUE); }
void BM_RepaintTraceScreenControlDrawn(benchmark::State& state) { RepaintWholeList(state, FALSE); }
BENCHMARK(BM_RepaintTraceScreenFullRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintTraceScreenControlDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
