// What the window display costs, under an X server (xvfb-run):
//
//   BM_FullRepaint: the trace view filling a 1280 x 800 window, a screen of
//     rows, painted whole into the back buffer (invalidate, then paint at
//     once); and what presenting that whole frame to the window costs.
//   BM_FramesDuringCapture: a capture streaming at the driver's ceiling
//     (a full batch every poll) into the same view with auto-scroll: frames
//     a second, the cost of each, the worst wait from drawing to the frame
//     shown, and the frames that came later than two frame intervals.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "FakeZavexDevice.h"
#include "app/CZavexGuiApp.h"
#include "driver/DriverBuffers.h"
#include "platform/display/Display.h"
#include "trace/CZavexGuiView.h"

CZavexGuiApp theApp;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kFullBatch = 1249;

double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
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

void PumpFor(double seconds)
{
    const double end = WallSeconds() + seconds;
    while (WallSeconds() < end)
        Pump();
}

std::vector<EventRecord> FullBatch()
{
    std::vector<EventRecord> records(kFullBatch);
    for (int i = 0; i < kFullBatch; ++i)
        records[i] = {static_cast<WORD>(i % 60), 1234, 133000000000000000ULL + static_cast<ULONGLONG>(i) * 1000};
    return records;
}

class Frame : public CWnd {
public:
    Frame() { CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr); }
};

// The view in a window of the benchmark's size over a fake driver, for the whole run.
struct Scene {
    Scene()
    {
        setenv("ZAVEX_DISPLAY", "x11", 1);
        if (!zx::display::CurrentDisplay().capabilities().showsPointer)
            std::fprintf(stderr, "no window display (run under xvfb-run): the figures are not the window's\n");
        device = std::make_shared<FakeZavexDevice>();
        zx::iomgr::RegisterInProcessDevice("ZAVEX", device);
        theApp.m_hDevice = CreateFileA("\\\\.\\ZAVEX", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        frame = new Frame;
        view = new CZavexGuiView;
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), frame, 1);
        view->OnInitialUpdate();
        ProcessNameMap names;
        names.SetAt(1234, "bash");
        view->m_processNames.ReplaceAll(std::move(names));
        view->m_selectedPids.Add(1234);
    }
    int rows() { return view->GetListCtrl().GetItemCount(); }

    Frame* frame;
    std::shared_ptr<FakeZavexDevice> device;
    CZavexGuiView* view;
};

Scene& TheScene()
{
    static Scene* scene = new Scene; // lives until the process ends
    return *scene;
}

void BM_FullRepaint(benchmark::State& state)
{
    Scene& scene = TheScene();
    CListCtrl& list = scene.view->GetListCtrl();
    list.DeleteAllItems();
    for (int i = 0; i < 100; ++i) {
        list.InsertItem(i, std::to_string(i + 1).c_str());
        list.SetItemText(i, 1, "gnome-terminal-");
        list.SetItemText(i, 2, "24020");
        list.SetItemText(i, 3, "232");
        list.SetItemText(i, 4, "__x64_sys_epoll_wait");
        list.SetItemText(i, 5, "10:4:8'301");
    }
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PumpFor(0.1);
    double presenting = 0;
    long frames = 0;
    for (auto _ : state) {
        zx::display::CurrentDisplay().takePresentStatistics();
        const double start = WallSeconds();
        InvalidateRect(scene.frame->m_hWnd, nullptr, TRUE);
        UpdateWindow(scene.frame->m_hWnd);
        UpdateWindow(scene.view->m_hWnd);
        state.SetIterationTime(WallSeconds() - start);
        state.PauseTiming();
        PumpFor(0.04); // the frame is presented
        const auto shown = zx::display::CurrentDisplay().takePresentStatistics();
        presenting += shown.secondsPresenting;
        frames += shown.frames;
        state.ResumeTiming();
    }
    state.counters["present_ms"] = frames ? presenting / frames * 1e3 : 0;
}
BENCHMARK(BM_FullRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_FramesDuringCapture(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.view->OnTraceClear();
        scene.view->OnTraceStart();
        for (int i = 0; i < 40; ++i)
            scene.device->queue(FullBatch());
        PumpFor(0.3); // the capture under way
        zx::display::CurrentDisplay().takePresentStatistics();
        const int rowsBefore = scene.rows();
        const double start = WallSeconds();
        PumpFor(2.0);
        const double wall = WallSeconds() - start;
        const auto shown = zx::display::CurrentDisplay().takePresentStatistics();
        state.SetIterationTime(wall);
        state.counters["rows_per_s"] = (scene.rows() - rowsBefore) / wall;
        state.counters["frames_per_s"] = static_cast<double>(shown.frames) / wall;
        state.counters["frame_ms"] =
            shown.frames ? shown.secondsPresenting / static_cast<double>(shown.frames) * 1e3 : 0;
        state.counters["slowest_frame_ms"] = shown.slowestFrameSeconds * 1e3;
        state.counters["worst_latency_ms"] = shown.worstLatencySeconds * 1e3;
        state.counters["late_frames"] = static_cast<double>(shown.lateFrames);
        scene.view->OnTraceStop();
    }
}
BENCHMARK(BM_FramesDuringCapture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
