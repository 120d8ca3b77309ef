// Zavex on the headless display, its capture fed by the sim driver faster
// than the worker can read (so the list grows at the reader's ceiling, about
// 12,500 rows a second). The user-interface thread runs the application's
// own message loop; this thread plays the user: it gives a key or a click
// and watches the screen until the change shows.
//
//   build/bench/frame_bench [rounds]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CZavexGuiApp.h"
#include "bench/support/AppCaptureSession.h"
#include "platform/display/Display.h"
#include "res/resource.h"
#include "trace/CZavexGuiView.h"

CZavexGuiApp theApp;

namespace {

using Clock = std::chrono::steady_clock;
using zx::display::CurrentDisplay;

bool ScreenHas(const std::string& text) { return CurrentDisplay().screen().toString().find(text) != std::string::npos; }

// Microseconds from `act` until `shown` holds. The screen is looked at every
// 200 µs: reading it takes its lock, and reading without pause would hold
// back the drawing it waits for.
double Measure(const std::function<void()>& act, const std::function<bool()>& shown)
{
    const auto start = Clock::now();
    act();
    while (!shown()) {
        if (Clock::now() - start > std::chrono::seconds(5))
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void Key(int key, char character, zx::display::Modifiers modifiers = {})
{
    CurrentDisplay().deliver(zx::display::KeyDown(key, character, modifiers));
    CurrentDisplay().deliver(zx::display::KeyUp(key, modifiers));
}

void ClickAt(POINT p)
{
    using zx::display::MouseAction;
    using zx::display::MouseButton;
    CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Press, MouseButton::Left, p.x, p.y));
    CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Release, MouseButton::Left, p.x, p.y));
}

void Report(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty() || samples.front() < 0) {
        std::printf("%-44s  no answer within 5 s\n", what);
        return;
    }
    auto at = [&](double q) {
        return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))] / 1000.0;
    };
    std::printf("%-44s  median %7.2f ms   p90 %7.2f ms   max %7.2f ms   (%zu rounds)\n", what, at(0.5), at(0.9),
                samples.back() / 1000.0, samples.size());
}

// The list's row count, as the screen's first data row's number tells.
long RowsSoFar()
{
    auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (frame == nullptr)
        return 0;
    return static_cast<long>(::SendMessageA(frame->GetActiveView()->m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    zavex_bench::AppCaptureSession session(ZAVEX_SIM_DRIVER_DIR);
    // Far more calls than one read a tenth of a second takes.
    if (!session.start("zavex-frame-bench", "call 0 x5000\ncall 39 x5000\nsleep 1\n", 4242, "busy.exe")) {
        std::fprintf(stderr, "frame_bench: start-up failed\n");
        return 1;
    }
    // Let the list fill and the capture settle at its pace.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    const long rowsBefore = RowsSoFar();
    const auto wallBefore = Clock::now();
    const double cpuBefore = session.uiCpuSeconds();

    std::vector<double> menuOpen, menuClose, buttonPress, dialogClose;
    const zx::display::Modifiers alt{false, false, true};
    CMainFrame* frame = &session.frame();
    RECT filter{};
    frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(ID_TRACE_FILTER), &filter);
    POINT button{(filter.left + filter.right) / 2, (filter.top + filter.bottom) / 2};
    ::ClientToScreen(frame->m_wndToolBar.m_hWnd, &button);
    for (int i = 0; i < rounds; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        menuOpen.push_back(Measure([&] { Key('V', 'v', alt); }, [] { return ScreenHas("Auto Scroll"); }));
        menuClose.push_back(Measure(
            [] {
                Key(VK_ESCAPE, 0x1B);
                Key(VK_ESCAPE, 0x1B);
            },
            [] { return !ScreenHas("Auto Scroll"); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        buttonPress.push_back(Measure([&] { ClickAt(button); }, [] { return ScreenHas("Select processes to spy"); }));
        dialogClose.push_back(
            Measure([] { Key(VK_ESCAPE, 0x1B); }, [] { return !ScreenHas("Select processes to spy"); }));
    }

    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double cpu = session.uiCpuSeconds() - cpuBefore;
    const long rows = RowsSoFar() - rowsBefore;

    // The idle share: the same capture with nobody at the keys.
    const auto idleWall = Clock::now();
    const double idleCpu = session.uiCpuSeconds();
    const long idleRows = RowsSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double idleShare =
        (session.uiCpuSeconds() - idleCpu) / std::chrono::duration<double>(Clock::now() - idleWall).count();
    const double idleRate =
        static_cast<double>(RowsSoFar() - idleRows) / std::chrono::duration<double>(Clock::now() - idleWall).count();

    std::printf("capture while measuring: %.0f rows/s; user-interface thread %.0f %% of a core\n",
                static_cast<double>(rows) / wall, 100.0 * cpu / wall);
    std::printf("capture, nobody at the keys: %.0f rows/s; user-interface thread %.0f %% of a core\n", idleRate,
                100.0 * idleShare);
    Report("Alt+V to the View menu on screen", menuOpen);
    Report("Escape to the menu gone", menuClose);
    Report("click on Process filter to its dialog on screen", buttonPress);
    Report("Escape to the dialog gone", dialogClose);
    return 0;
}
