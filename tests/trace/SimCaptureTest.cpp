// A capture of a scripted workload through the real service manager and the
// sim driver: the view shows exactly the script's calls, named and timed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TraceViewFixture.h"
#include "app/DriverService.h"
#include "platform/afx/CCmdUI.h"
#include "platform/user32/extensions.h"
#include "res/resource.h"
#include "tests/support/SimDriverFolder.h"

namespace fs = std::filesystem;

// Start-up up to the driver: the test makes its own frame and view.
class CDriverOnlyApp : public CZavexGuiApp {
protected:
    // InitInstance therefore returns FALSE, which the tests assert, although the driver is already
    // open by then. ExitInstance still has to be called at the end of each test.
    BOOL InitMainWindow() override { return FALSE; }
};
// The MFC application object registers itself for AfxGetApp when constructed, so it must be a
// global that exists before gtest runs a test.
CDriverOnlyApp theApp;

namespace {

using namespace trace_test;

const fs::path kSimFolder = ZAVEX_SIM_DRIVER_DIR;

// The current UTC time as one count of 100 ns ticks, the form LocalMsOfDay takes.
ULONGLONG Now()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Milliseconds since local midnight of a UTC FILETIME, and of a time text.
long LocalMsOfDay(ULONGLONG utc)
{
    // FILETIME holds its low half first, so the plain cast, which drops the upper 32 bits, fills
    // the first member.
    FILETIME in{static_cast<DWORD>(utc), static_cast<DWORD>(utc >> 32)}, local{};
    SYSTEMTIME t{};
    FileTimeToLocalFileTime(&in, &local);
    FileTimeToSystemTime(&local, &t);
    // For 9:05:03.007 this is ((9 * 60 + 5) * 60 + 3) * 1000 + 7 = 32703007.
    return ((t.wHour * 60L + t.wMinute) * 60L + t.wSecond) * 1000L + t.wMilliseconds;
}

// Reads the text of the list's time cell, such as "9:5.3'  7". A text that doesn't give all four
// numbers yields -1, which is below any time of day and so fails the caller's lower bound.
long ParsedMsOfDay(const CString& text)
{
    int h = -1, m = -1, sec = -1, ms = -1;
    // %d skips leading blanks, so milliseconds padded with spaces are read as well.
    if (std::sscanf(text, "%d:%d.%d'%d", &h, &m, &sec, &ms) != 4)
        return -1;
    return ((h * 60L + m) * 60L + sec) * 1000L + ms;
}

// The daemon that runs this image file, or 0.
pid_t DaemonRunning(const fs::path& image)
{
    // Processes may vanish during the walk, and the exe links of others may be unreadable. With an
    // error code read_symlink then returns an empty path, which doesn't match the image, instead
    // of throwing.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename();
        // Process folders have names made of digits alone; this check also keeps std::stoi from
        // meeting a name it can't convert.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (fs::read_symlink(entry.path() / "exe", ignored) == image)
            return static_cast<pid_t>(std::stoi(name));
    }
    return 0;
}

// TRUE has DoUpdate disable a command that nobody handles, so a missing handler can't pass for an
// enabled command.
BOOL Enabled(CWnd* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, TRUE);
    return ui.m_bEnabled;
}

class SimCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default script makes three events: call 0 twice, then call 39 once. A test that
        // needs another load overwrites the script file before it calls InitInstance.
        m_folder.create(kSimFolder, "zavex-sim-capture", "call 0 x2\ncall 39\nend\n");
        m_root = m_folder.root();
        // Taking the boxes also empties the record, so what a test takes later was shown during
        // that test.
        zx::user32::TakeShownMessageBoxes();
    }
    void TearDown() override { m_folder.remove(); }
    zavex_test::SimDriverFolder m_folder;
    fs::path m_root;
};

// The frame lives in an inner block so that it and its view are gone, and the capture with them,
// before ExitInstance shuts the driver down. The other tests here keep the same order.
TEST_F(SimCapture, TheScriptsCallsAppearInOrderWithNamesAndTimes)
{
    ASSERT_FALSE(theApp.InitInstance()); // only the driver
    ASSERT_NE(theApp.GetDeviceHandle(), nullptr);
    {
        Frame frame;
        auto* view = new CZavexGuiView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1));
        view->OnInitialUpdate();
        EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << "the sim's symbols are full ones";
        ProcessNameMap names;
        names.SetAt(1234, "demo");
        view->m_processNames.ReplaceAll(std::move(names));
        // With a process selected, OnTraceStart sends the list at once instead of opening the
        // process dialog.
        view->m_selectedPids.Add(1234);

        // Taken before the start, as the other reading is taken after the stop, so the two enclose
        // each event's time.
        const ULONGLONG started = Now();
        view->OnTraceStart();
        CListCtrl& list = view->GetListCtrl();
        // A row is inserted first and its cells are filled by later messages, so the count alone
        // could be met while row 2 still lacks its time.
        ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 3 && !list.GetItemText(2, 5).IsEmpty(); }));
        // The script ran once: nothing more comes.
        PumpUntil([] { return false; }, 400);
        view->OnTraceStop();
        const ULONGLONG ended = Now();

        ASSERT_EQ(list.GetItemCount(), 3);
        const char* calls[] = {"0", "0", "39"};
        const char* functions[] = {"__x64_sys_read", "__x64_sys_read", "__x64_sys_getpid"};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(list.GetItemText(row, 0), CString(std::to_string(row).c_str()));
            EXPECT_EQ(list.GetItemText(row, 1), "demo");
            EXPECT_EQ(list.GetItemText(row, 2), "1234");
            EXPECT_EQ(list.GetItemText(row, 3), calls[row]);
            EXPECT_EQ(list.GetItemText(row, 4), functions[row]);
        }
        EXPECT_EQ(view->GetCaptureHealthText(), "") << "a capture that lost nothing says nothing";
        // The times are those of the run, as local times of day.
        const long from = LocalMsOfDay(started), to = LocalMsOfDay(ended);
        // If the run crosses midnight, the end is a smaller time of day than the start, for
        // example 200 against 86399900, and no range can be checked; the loop is then skipped.
        for (int row = 0; row < 3 && from <= to; ++row) {
            const long at = ParsedMsOfDay(list.GetItemText(row, 5));
            EXPECT_GE(at, from) << row;
            EXPECT_LE(at, to) << row;
        }
    }
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

// What the status pane is given by the view's update handler.
CString CaptureHealthPane(CWnd* view)
{
    // Catches the text that the handler would otherwise put on a real status bar.
    struct PaneUI : CCmdUI {
        void SetText(LPCSTR text) override { shown = text; }
        CString shown;
    } ui;
    ui.m_nID = ID_INDICATOR_CAPTURE;
    ui.DoUpdate(view, TRUE);
    // A disabled pane counts as empty, whatever text it was given.
    return ui.m_bEnabled ? ui.shown : CString();
}

bool StartsWith(const CString& text, const char* prefix)
{
    return std::string_view(static_cast<LPCSTR>(text)).starts_with(prefix);
}

// A workload far faster than the reader: the pane says what was lost while
// the capture runs, and once more after the stop.
TEST_F(SimCapture, AnOverloadedCaptureTellsItsLossesAndSaysSoAgainWhenItStops)
{
    // The temporary stream closes at the end of the statement, so the new script is on disk before
    // the driver starts. Its two bursts come to 200,000 calls.
    std::ofstream(m_root / "driver" / "zavex-sim.script", std::ios::trunc)
        << "call 3 x100000\ncall 3 x100000\nsleep 1\n";
    ASSERT_FALSE(theApp.InitInstance());
    ASSERT_NE(theApp.GetDeviceHandle(), nullptr);
    {
        Frame frame;
        auto* view = new CZavexGuiView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1));
        view->OnInitialUpdate();
        view->m_selectedPids.Add(1234);
        view->OnTraceStart();
        ASSERT_TRUE(PumpUntil([&] { return StartsWith(view->GetCaptureHealthText(), "lost "); }))
            << view->GetCaptureHealthText();
        EXPECT_TRUE(StartsWith(CaptureHealthPane(view), "lost ")) << CaptureHealthPane(view);
        view->OnTraceStop();
        // The stop changes the wording from "lost ..." to "capture lost ...", which is how the two
        // reports are told apart.
        EXPECT_TRUE(StartsWith(view->GetCaptureHealthText(), "capture lost ")) << view->GetCaptureHealthText();
        EXPECT_EQ(view->GetCaptureHealthText().Find("behind"), -1) << "a stopped capture is not behind";
        EXPECT_EQ(CaptureHealthPane(view), view->GetCaptureHealthText());
        const CString kept = view->GetCaptureHealthText();
        // The condition is never true, so this just serves messages for the whole interval; a late
        // update that wiped the text would show in the comparison below.
        PumpUntil([] { return false; }, 600);
        EXPECT_EQ(view->GetCaptureHealthText(), kept) << "the stopped capture's losses stay";
    }
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

// The driver's daemon dies during a capture: the capture ends, the user is
// told once, Start fails as any failed sending does, and the window closes.
TEST_F(SimCapture, ADriverThatDiesEndsTheCaptureAndIsToldOnce)
{
    // One call gives the row that proves the capture runs; the sleep then keeps the script from
    // ending before the daemon is killed.
    std::ofstream(m_root / "driver" / "zavex-sim.script", std::ios::trunc) << "call 39\nsleep 5\n";
    ASSERT_FALSE(theApp.InitInstance());
    ASSERT_NE(theApp.GetDeviceHandle(), nullptr);
    const char* kGone = "The device is not connected. (errorcode = 1167)";
    {
        Frame frame;
        auto* view = new CZavexGuiView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1));
        view->OnInitialUpdate();
        view->m_selectedPids.Add(1234);
        view->OnTraceStart();
        CListCtrl& list = view->GetListCtrl();
        ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() > 0; }));

        // The exe links in /proc hold resolved paths, so the image path has to be made canonical
        // to compare equal.
        const pid_t daemon = DaemonRunning(fs::canonical(m_root / "driver" / "ZAVEX.SYS"));
        // Must stop the test on 0: kill with pid 0 would signal the test's own process group.
        ASSERT_GT(daemon, 0);
        ASSERT_EQ(::kill(daemon, SIGKILL), 0);
        std::vector<std::string> boxes;
        // Each poll takes and empties the shown boxes, so they are collected across polls. Waiting
        // for both the box and the end of the capture leaves their order open.
        ASSERT_TRUE(PumpUntil([&] {
            for (auto& box : zx::user32::TakeShownMessageBoxes())
                boxes.push_back(box);
            return !view->IsCaptureRunning() && !boxes.empty();
        }));
        EXPECT_EQ(boxes, std::vector<std::string>{std::string("Driver Zavex stopped : ") + kGone});
        EXPECT_TRUE(Enabled(view, ID_TRACE_START));
        EXPECT_FALSE(Enabled(view, ID_TRACE_STOP));

        // A new start has to send the process list first; that fails on the dead device, so a box
        // appears and no capture begins.
        view->OnTraceStart();
        EXPECT_FALSE(view->IsCaptureRunning());
        EXPECT_EQ(zx::user32::TakeShownMessageBoxes(),
                  std::vector<std::string>{std::string("Can't set process filter : ") + kGone});
    } // the window closes: its empty list can't be sent either
    // Closing the view sends an empty list even with no capture running, hence one more box with
    // the same text.
    EXPECT_EQ(zx::user32::TakeShownMessageBoxes(),
              std::vector<std::string>{std::string("Can't set process filter : ") + kGone});
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << "the dead driver's service is removed quietly";
}

// Stops a process and lets it run again, at the latest when the test ends.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid) : m_pid(pid) { ::kill(m_pid, SIGSTOP); }
    ~StoppedProcess() { ::kill(m_pid, SIGCONT); }

private:
    pid_t m_pid;
};

pid_t g_daemonToResume = 0;

void CALLBACK ResumeDaemon(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    ::kill(g_daemonToResume, SIGCONT);
}

std::vector<std::string> PumpUntilBoxes(const std::function<bool()>& done)
{
    std::vector<std::string> boxes;
    PumpUntil(
        [&] {
            for (auto& box : zx::user32::TakeShownMessageBoxes())
                boxes.push_back(box);
            return done() && !boxes.empty();
        },
        30000);
    return boxes;
}

const std::string kTimedOut = "The operation timed out. (errorcode = 1460)";

// The driver's daemon is stopped during a capture: the capture ends with
// one box, Start says why it fails while the driver stays silent, the
// window is served while Start waits, and once the driver runs again Start
// captures again.
TEST_F(SimCapture, ADriverThatStopsAnsweringEndsTheCaptureAndCapturesAgainOnceItRuns)
{
    std::ofstream(m_root / "driver" / "zavex-sim.script", std::ios::trunc) << "call 39\nsleep 5\n";
    ASSERT_FALSE(theApp.InitInstance());
    ASSERT_NE(theApp.GetDeviceHandle(), nullptr);
    const pid_t daemon = DaemonRunning(fs::canonical(m_root / "driver" / "ZAVEX.SYS"));
    ASSERT_GT(daemon, 0);
    {
        Frame frame;
        auto* view = new CZavexGuiView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1));
        view->OnInitialUpdate();
        view->m_selectedPids.Add(1234);
        view->OnTraceStart();
        CListCtrl& list = view->GetListCtrl();
        ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() > 0; }));

        StoppedProcess stopped(daemon);
        EXPECT_EQ(PumpUntilBoxes([&] { return !view->IsCaptureRunning(); }),
                  std::vector<std::string>{"Driver Zavex stopped : " + kTimedOut});
        EXPECT_FALSE(view->IsCaptureRunning());
        EXPECT_TRUE(Enabled(view, ID_TRACE_START));
        EXPECT_FALSE(Enabled(view, ID_TRACE_STOP));

        view->OnTraceStart();
        EXPECT_FALSE(view->IsCaptureRunning());
        EXPECT_EQ(zx::user32::TakeShownMessageBoxes(),
                  std::vector<std::string>{"Can't set process filter : " + kTimedOut});

        // Only a timer served while Start waits lets the driver run again.
        g_daemonToResume = daemon;
        ASSERT_NE(SetTimer(nullptr, 0, 50, ResumeDaemon), 0u);
        const int shown = list.GetItemCount();
        view->OnTraceStart();
        EXPECT_TRUE(view->IsCaptureRunning());
        EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
        EXPECT_TRUE(PumpUntil([&] { return list.GetItemCount() > shown; })) << "rows come again";
        view->OnTraceStop();
        EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
    }
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

// A pause of the driver shorter than the time-out ends nothing, and the
// window is served meanwhile: only a timer it serves lets the driver run
// again, after the status pane has asked the silent driver.
TEST_F(SimCapture, AShortPauseOfTheDriverNeitherStallsTheWindowNorEndsTheCapture)
{
    std::ofstream(m_root / "driver" / "zavex-sim.script", std::ios::trunc) << "call 39\nsleep 5\n";
    ASSERT_FALSE(theApp.InitInstance());
    const pid_t daemon = DaemonRunning(fs::canonical(m_root / "driver" / "ZAVEX.SYS"));
    ASSERT_GT(daemon, 0);
    {
        Frame frame;
        auto* view = new CZavexGuiView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1));
        view->OnInitialUpdate();
        view->m_selectedPids.Add(1234);
        view->OnTraceStart();
        CListCtrl& list = view->GetListCtrl();
        ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() > 0; }));

        StoppedProcess stopped(daemon);
        g_daemonToResume = daemon;
        ASSERT_NE(SetTimer(nullptr, 0, 600, ResumeDaemon), 0u);
        const int shown = list.GetItemCount();
        EXPECT_TRUE(PumpUntil([&] { return list.GetItemCount() > shown + 2; }, 30000));
        EXPECT_TRUE(view->IsCaptureRunning());
        EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
        view->OnTraceStop();
    }
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

// Closed while its driver is stopped, the window goes in bounded time and
// leaves neither the daemon nor the service.
TEST_F(SimCapture, ClosingWhileTheDriverIsStoppedLeavesNoDaemonAndNoService)
{
    std::ofstream(m_root / "driver" / "zavex-sim.script", std::ios::trunc) << "call 39\nsleep 5\n";
    ASSERT_FALSE(theApp.InitInstance());
    const pid_t daemon = DaemonRunning(fs::canonical(m_root / "driver" / "ZAVEX.SYS"));
    ASSERT_GT(daemon, 0);
    std::optional<StoppedProcess> stopped;
    {
        Frame frame;
        auto* view = new CZavexGuiView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), &frame, 1));
        view->OnInitialUpdate();
        view->m_selectedPids.Add(1234);
        view->OnTraceStart();
        ASSERT_TRUE(PumpUntil([&] { return view->GetListCtrl().GetItemCount() > 0; }));
        stopped.emplace(daemon);
    }
    EXPECT_EQ(zx::user32::TakeShownMessageBoxes(), std::vector<std::string>{"Can't set process filter : " + kTimedOut})
        << "one box";
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << "the silent driver is unloaded";
    EXPECT_EQ(DaemonRunning(fs::canonical(m_root / "driver" / "ZAVEX.SYS")), 0);
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    EXPECT_EQ(OpenServiceA(manager, "ZAVEX", SERVICE_ALL_ACCESS), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    CloseServiceHandle(manager);
}

} // namespace
