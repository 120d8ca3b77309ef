// One SendMessageA from a worker to a window whose thread pumps with
// GetMessageA: the cost of one synchronous list change of a capture,
// queued for the window's thread or run on the sender.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SpinningHandoff.h"
#include "platform/user32/SenderRunGate.h"
#include "platform/user32/extensions.h"
#include "platform/user32/user32.h"

namespace {

// Measures a synchronous message round trip to a window on another thread and sets it beside three
// references: a condition-variable handoff, a spinning handoff and a send within one thread. Both
// message benchmarks use the same window procedure, so they differ in the thread crossing and not
// in the work served. The cross-thread case needs its window published before the first send, and
// its pump stopped by a posted message before the join.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;

LRESULT CALLBACK PingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The reply depends on the request, so a ping of 5 returns 6.
    if (message == kPing)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcA(window, message, wParam, lParam);
}

// A control whose pings another thread's sends run on the sender, under its
// lock, while its thread waits for messages.
struct GatedPing {
    static bool runForSender(void*, UINT message, WPARAM wParam, LPARAM, LRESULT& result)
    {
        if (message != kPing)
            return false;
        result = static_cast<LRESULT>(wParam + 1);
        return true;
    }
    std::shared_ptr<zx::user32::SenderRunGate> gate;
};
GatedPing g_gatedPing; // one window at a time

LRESULT CALLBACK GatedPingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        g_gatedPing.gate =
            std::make_shared<zx::user32::SenderRunGate>(GatedPingProc, &g_gatedPing, &GatedPing::runForSender);
        zx::user32::OpenToSenders(window, g_gatedPing.gate);
    }
    return PingProc(window, message, wParam, lParam);
}

class PumpingThread {
public:
    explicit PumpingThread(WNDPROC procedure = PingProc)
    {
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
        m_thread = std::thread([this, procedure] {
            const std::string className = procedure == PingProc ? "BenchPing" : "BenchGatedPing";
            WNDCLASSA c{};
            c.lpfnWndProc = procedure;
            c.lpszClassName = className.c_str();
            RegisterClassA(&c); // again for a later run: already there
            m_window = CreateWindowExA(0, className.c_str(), "", 0, 0, 0, 8, 16, nullptr, nullptr, nullptr, nullptr);
            m_window.notify_one();
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != kStop)
                DispatchMessageA(&msg);
            DestroyWindow(m_window);
        });
        m_window.wait(nullptr);
    }
    ~PumpingThread()
    {
        PostMessageA(m_window, kStop, 0, 0);
        m_thread.join();
    }
    HWND window() const { return m_window; }

private:
    std::atomic<HWND> m_window{nullptr};
    std::thread m_thread;
};

// A ping to a window of another thread: queued and served there, or, to a
// control that runs the message on the sender, run here.
void CrossThreadPings(benchmark::State& state, WNDPROC procedure)
{
    PumpingThread pump(procedure);
    WPARAM i = 0;
    for (auto _ : state) {
        LRESULT r = SendMessageA(pump.window(), kPing, i, 0);
        benchmark::DoNotOptimize(r);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_CrossThreadSendMessage(benchmark::State& state) { CrossThreadPings(state, PingProc); }
BENCHMARK(BM_CrossThreadSendMessage)->UseRealTime();
void BM_CrossThreadSendRunOnSender(benchmark::State& state) { CrossThreadPings(state, GatedPingProc); }
BENCHMARK(BM_CrossThreadSendRunOnSender)->UseRealTime();

// For comparison in the same run: the plain sleeping handoff (condition
// variable, no spinning) that a send must beat.
void BM_SleepingHandoffBaseline(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable cv;
    // The two counters are equal when idle; a request makes asked one larger, and the server's
    // reply evens them again.
    std::uint64_t asked = 0, answered = 0;
    bool stop = false;
    std::thread server([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            cv.wait(lock, [&] { return stop || asked != answered; });
            if (stop)
                return;
            answered = asked;
            cv.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        ++asked;
        cv.notify_all();
        // Waiting releases the mutex, which the server needs to wake and answer.
        cv.wait(lock, [&] { return answered == asked; });
    }
    {
        // Setting the flag under the mutex keeps it from falling between the server's test and its
        // sleep, where the wake-up would be lost.
        std::lock_guard lock(mutex);
        stop = true;
    }
    cv.notify_all();
    server.join();
}
BENCHMARK(BM_SleepingHandoffBaseline)->UseRealTime();

// The floor in the same run: two threads spinning on shared words.
void BM_SpinningHandoffBaseline(benchmark::State& state)
{
    SpinningHandoff handoff;
    for (auto _ : state)
        handoff.roundTrip();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpinningHandoffBaseline)->UseRealTime();

void BM_SameThreadSendMessage(benchmark::State& state)
{
    static const bool registered = [] {
        WNDCLASSA c{};
        c.lpfnWndProc = PingProc;
        c.lpszClassName = "BenchPingLocal";
        return RegisterClassA(&c) != 0;
    }();
    (void)registered;
    // The calling thread owns this window, so SendMessageA calls the procedure directly and no
    // message loop is needed.
    HWND window = CreateWindowExA(0, "BenchPingLocal", "", 0, 0, 0, 8, 16, nullptr, nullptr, nullptr, nullptr);
    WPARAM i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(window, kPing, i++, 0));
    DestroyWindow(window);
}
BENCHMARK(BM_SameThreadSendMessage);

} // namespace

BENCHMARK_MAIN();
