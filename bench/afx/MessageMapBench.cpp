// What the framework adds to each message: a list view message sent on the
// owner thread to the bare control, to the same control as a framework view
// whose class has no runtime class of its own (window map lookup, the whole
// routing, the control's own procedure), and from the object of a view that
// passes the message through.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/afx/afx.h"

namespace {

class CBenchView : public CListView {
public:
    afx_msg void OnSize(UINT nType, int cx, int cy) { CListView::OnSize(nType, cx, cy); }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { CListView::OnSetFocus(pOldWnd); }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { CListView::OnKillFocus(pNewWnd); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchView, CListView)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void Headless()
{
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    InitCommonControls();
}

void BM_BareControlMessage(benchmark::State& state)
{
    Headless();
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_VISIBLE | LVS_REPORT, 0, 0, 640, 400, nullptr, nullptr, nullptr,
                                nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    DestroyWindow(list);
}
BENCHMARK(BM_BareControlMessage)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameworkViewMessage(benchmark::State& state)
{
    Headless();
    CWnd frame;
    frame.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 640, 400, nullptr, nullptr);
    auto* view = new CBenchView; // deletes itself with its window
    view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW | LVS_REPORT, CRect(0, 0, 640, 400), &frame, 0xE900);
    HWND list = view->m_hWnd;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    frame.DestroyWindow();
}
BENCHMARK(BM_FrameworkViewMessage)->Repetitions(5)->ReportAggregatesOnly(true);

// A view class of its own runtime class and no handler for the message:
// the framework object's send goes straight to the control.
class CPlainBenchView : public CListView {
    DECLARE_DYNCREATE(CPlainBenchView)
};
IMPLEMENT_DYNCREATE(CPlainBenchView, CListView)

void BM_FrameworkObjectSend(benchmark::State& state)
{
    Headless();
    CWnd frame;
    frame.CreateEx(0, nullptr, "", WS_VISIBLE, 0, 0, 640, 400, nullptr, nullptr);
    auto* view = new CPlainBenchView; // deletes itself with its window
    view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW | LVS_REPORT, CRect(0, 0, 640, 400), &frame, 0xE900);
    CListCtrl& list = view->GetListCtrl();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.GetItemCount());
    frame.DestroyWindow();
}
BENCHMARK(BM_FrameworkObjectSend)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
