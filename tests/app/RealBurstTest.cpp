// The whole application on the real driver and the headless display: a
// workload makes a burst of calls far above what the reader takes, and the
// status bar's loss pane tells exactly what the driver counted. Needs root
// (the driver loads a BPF program).
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/CMainFrame.h"
#include "app/CZavexGuiApp.h"
#include "capture/DriverService.h"
#include "platform/display/Display.h"
#include "platform/user32/extensions.h"
#include "res/resource.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/RealDriverPrerequisites.h"
#include "trace/CaptureHealth.h"
#include "trace/CZavexGuiView.h"

CZavexGuiApp theApp;

namespace {

namespace fs = std::filesystem;

// Four queues' worth: most of it must give way.
constexpr long kBurstCalls = 200'000;
// What the workload calls in the capture besides its burst: the one wait it
// goes back to, with room for a few more.
constexpr ULONGLONG kOtherCallsAtMost = 8;

// Serves what is queued and lets the application's idle work run, as its
// own loop does: the status bar's panes are updated there.
void Pump()
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!theApp.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    for (LONG count = 0; theApp.OnIdle(count); ++count) {
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (Pump(); !done(); Pump()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

std::string Screen() { return zx::display::CurrentDisplay().screen().toString(); }

class RealBurst : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = zavex_test::WhyTheRealDriverCantRun(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(fs::exists(ZAVEX_EBPF_DRIVER)) << "the real driver was not built";
        std::string pattern = (fs::temp_directory_path() / "zavex-real-burst-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("ZAVEX_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        fs::create_directories(m_root / "driver");
        fs::copy_file(ZAVEX_EBPF_DRIVER, m_root / "driver" / "ZAVEX.SYS");
        m_saved = fs::current_path();
        fs::current_path(m_root / "driver");
        zx::user32::TakeShownMessageBoxes();
    }

    void TearDown() override
    {
        if (m_workload > 0) {
            ::kill(m_workload, SIGTERM);
            ::waitpid(m_workload, nullptr, 0);
        }
        if (m_root.empty())
            return;
        fs::current_path(m_saved);
        // Whatever a failing test left running goes with the folder.
        UnloadDriver("ZAVEX");
        ::unsetenv("ZAVEX_RUNTIME_DIR");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The workload, waiting for SIGUSR1 before its burst of getppid calls.
    pid_t StartWorkload()
    {
        const fs::path pidFile = m_root / "workload.pid";
        const std::string calls = std::to_string(kBurstCalls);
        m_workload = ::fork();
        if (m_workload == 0) {
            ::execl(ZAVEX_WORKLOAD, ZAVEX_WORKLOAD, pidFile.c_str(), calls.c_str(), "0", nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !(fs::exists(pidFile) && fs::file_size(pidFile) > 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // It blocks its signals and waits right after writing the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return m_workload;
    }

    fs::path m_root, m_saved;
    pid_t m_workload = 0;
};

TEST_F(RealBurst, TheLossPaneTellsWhatTheDriverCountedAndRowsPlusLostAreTheCallsMade)
{
    const pid_t workload = StartWorkload();
    ASSERT_GT(workload, 0);
    ASSERT_LE(workload, 0xFFFF) << "the driver watches 16-bit ids";
    ASSERT_TRUE(theApp.InitInstance()) << testing::PrintToString(zx::user32::TakeShownMessageBoxes());
    auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    auto* view = static_cast<CZavexGuiView*>(frame->GetActiveView());
    CListCtrl& list = view->GetListCtrl();
    ProcessNameMap names;
    names.SetAt(static_cast<DWORD>(workload), "zavex_test_workload");
    view->m_processNames.ReplaceAll(std::move(names));
    view->m_selectedPids.Add(static_cast<WORD>(workload));
    frame->SendMessage(WM_COMMAND, ID_TRACE_START);
    ASSERT_TRUE(view->IsCaptureRunning());

    ASSERT_EQ(::kill(workload, SIGUSR1), 0);
    // While it runs the pane tells the loss; the view reads what is left
    // until nothing waits and every delivered call is a row.
    bool lossShownWhileCapturing = false;
    std::optional<CaptureStatistics> statistics;
    ASSERT_TRUE(PumpUntil(
        [&] {
            lossShownWhileCapturing = lossShownWhileCapturing || Screen().find(" lost ") != std::string::npos ||
                                      frame->m_wndStatusBar.GetPaneText(1).Find("lost ") == 0;
            statistics = ReadCaptureStatistics(theApp.GetDeviceHandle());
            return statistics && statistics->seen >= static_cast<ULONGLONG>(kBurstCalls) && statistics->waiting == 0 &&
                   static_cast<ULONGLONG>(list.GetItemCount()) == statistics->delivered;
        },
        std::chrono::seconds(60)))
        << "rows " << list.GetItemCount() << ", delivered " << (statistics ? statistics->delivered : 0);
    EXPECT_TRUE(lossShownWhileCapturing) << Screen();

    frame->SendMessage(WM_COMMAND, ID_TRACE_STOP);
    ASSERT_FALSE(view->IsCaptureRunning());
    statistics = ReadCaptureStatistics(theApp.GetDeviceHandle());
    ASSERT_TRUE(statistics);
    EXPECT_FALSE(statistics->capturing);
    const ULONGLONG lost = statistics->lostInKernel + statistics->droppedFromQueue;
    ASSERT_GT(lost, 0u) << "the burst overloads the capture";
    const CString expected = CString("capture lost ") + WithThousandsSeparators(lost);
    // The pane is updated when the loop is idle, and shows at the next paint.
    EXPECT_TRUE(PumpUntil([&] { return Screen().find(static_cast<LPCSTR>(expected)) != std::string::npos; },
                          std::chrono::seconds(5)))
        << "expected " << expected << " in\n"
        << Screen();
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_CAPTURE)), expected);

    // Every call seen is a row or counted lost; the burst is all there.
    const int rows = list.GetItemCount();
    long burstRows = 0;
    const CString getppid(std::to_string(SYS_getppid).c_str());
    for (int row = 0; row < rows; ++row)
        burstRows += list.GetItemText(row, 3) == getppid ? 1 : 0;
    EXPECT_EQ(statistics->waiting, 0u);
    EXPECT_EQ(static_cast<ULONGLONG>(rows) + lost, statistics->seen);
    EXPECT_GE(static_cast<ULONGLONG>(burstRows) + lost, static_cast<ULONGLONG>(kBurstCalls))
        << "a burst call went missing";
    EXPECT_LE(statistics->seen, static_cast<ULONGLONG>(kBurstCalls) + kOtherCallsAtMost)
        << "the workload made little else";

    frame->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

} // namespace
