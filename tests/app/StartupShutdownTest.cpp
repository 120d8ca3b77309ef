// Start-up and shutdown of the whole application: driver, document
// template, main window, and the service gone afterwards.
#include <sys/stat.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/user32/extensions.h"
#include "tests/app/StartupFixture.h"

// Takes an application object through start-up and shutdown in this process, and runs the built
// program as a child where exit statuses and signals matter. The in-process tests share this one
// object, so a test that starts it must also run ExitInstance before the next begins. They also
// depend on process-wide state: the current directory decides which driver is found, the fixture's
// runtime directory holds the service record, and shown message boxes collect in a list that
// reading empties. On the successful path the order is InitInstance, CloseMainWindow, then
// ExitInstance, with the service checked last.
CZavexGuiApp theApp;

namespace {

namespace fs = std::filesystem;
using StartupShutdown = zavex_test::StartupFixture;

TEST_F(StartupShutdown, FromTheDriversFolderStartsAndShutdownRemovesEverything)
{
    // The fixture restores the previous directory in TearDown, so the test may change it freely
    // and the copied folder can be deleted afterwards.
    fs::current_path(DriverFolder());
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_NE(theApp.GetDeviceHandle(), nullptr);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
    EXPECT_TRUE(ServiceExists());
    EXPECT_FALSE(DeviceExists()) << "the open handle is exclusive";
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(theApp.m_pMainWnd->IsWindowVisible());

    // This sends WM_CLOSE and dispatches what is queued until the quit message, standing in for
    // the message loop that InitInstance alone does not run. It comes before ExitInstance so that
    // the window is gone when the driver is taken down.
    CloseMainWindow(theApp);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "closing the main window ends the run";
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_EQ(theApp.GetDeviceHandle(), nullptr);
    // The device was closed before the stop: otherwise the driver would still run.
    EXPECT_FALSE(ServiceExists());
    EXPECT_FALSE(DeviceExists());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

TEST_F(StartupShutdown, WithoutTheDriverFileShowsTheInstallBoxAndLeavesNoEntry)
{
    // The driver beside the program is not enough: only the current directory counts.
    fs::path empty = m_root / "elsewhere";
    fs::create_directories(empty);
    fs::current_path(empty);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.GetDeviceHandle(), nullptr);
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't install driver Zavex : The file cannot be found. (errorcode = 2)");
    EXPECT_TRUE(ServiceExists()) << "creation made an entry before the start failed";

    // ExitInstance runs after a failed start too, because the entry made during the attempt is
    // still registered and this call is what removes it.
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(ServiceExists());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << "deleting a never-started service is no failure";
}

TEST_F(StartupShutdown, AnEntryAndARunningDriverFromAnEarlierRunAreReused)
{
    fs::path folder = DriverFolder();
    std::string driverPath = (folder / "ZAVEX.SYS").string();
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    // The return values tell the cases apart: 1 for a new entry, 0 with ERROR_SERVICE_EXISTS for
    // the repeated creation below. The last error is read directly after that second call, before
    // another service call can replace it.
    ASSERT_EQ(CreateDriverService(manager, "ZAVEX", driverPath.c_str()), 1);
    ASSERT_EQ(StartDriverService(manager, "ZAVEX"), 1);
    EXPECT_EQ(CreateDriverService(manager, "ZAVEX", driverPath.c_str()), 0);
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_EXISTS);
    EXPECT_EQ(StartDriverService(manager, "ZAVEX"), 1) << "already running counts as started";
    CloseServiceHandle(manager);

    // The same folder is used as for the entry above, so the registered image and the driver
    // beside the user are the same file. The tests with "old" and "new" folders cover the case
    // where they differ.
    fs::current_path(folder);
    EXPECT_TRUE(theApp.InitInstance());
    EXPECT_NE(theApp.GetDeviceHandle(), nullptr);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
    CloseMainWindow(theApp);
    theApp.ExitInstance();
    EXPECT_FALSE(ServiceExists());
}

TEST_F(StartupShutdown, ASecondInstanceFailsWithASharingErrorAndLeavesTheFirstWorking)
{
    fs::current_path(DriverFolder());
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_NE(theApp.GetDeviceHandle(), nullptr);

    // The second instance is another process started from the same folder.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child does its own install and unload and packs the three results into one exit
        // status, since a failed expectation in a forked copy would not reach the parent's test
        // result. The error is saved before UnloadDriver, which may set another.
        HANDLE device = nullptr;
        int installed = InstallDriver("ZAVEX", "ZAVEX.SYS", &device);
        DWORD error = GetLastError();
        int unloaded = UnloadDriver("ZAVEX");
        // _exit skips the exit handlers and static destructors copied from the parent, so the
        // child does not act on its copy of the running application.
        _exit(installed == 0 && error == ERROR_SHARING_VIOLATION && unloaded == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The first one's device still answers.
    BYTE reply[2048];
    DWORD returned = 0;
    EXPECT_TRUE(
        DeviceIoControl(theApp.GetDeviceHandle(), 0x8F000004, nullptr, 0, reply, sizeof reply, &returned, nullptr));

    CloseMainWindow(theApp);
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(ServiceExists());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

// The program itself, as a user starts it from the driver's folder.
TEST_F(StartupShutdown, HelpAndVersionAnswerWithoutTouchingTheDriver)
{
    fs::current_path(DriverFolder());
    for (const char* request : {"--help", "--version"}) {
        SCOPED_TRACE(request);
        const fs::path output = m_root / "output";
        const std::string command =
            std::string("ZAVEX_DISPLAY=headless '") + ZAVEX_GUI + "' " + request + " > '" + output.string() + "' 2>&1";
        // std::system returns a wait status, not the exit code, hence WIFEXITED before
        // WEXITSTATUS.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream printed(output);
        std::string firstLine;
        std::getline(printed, firstLine);
        // Wrapping the literal in std::string compares the text; comparing two char pointers would
        // compare addresses.
        EXPECT_TRUE(firstLine.starts_with(request == std::string("--help") ? "Usage: zavexgui" : "Zavex 1.0"))
            << firstLine;
        EXPECT_FALSE(ServiceExists());
        EXPECT_FALSE(fs::exists(m_root / "run" / "ZAVEX.log")) << "the driver was started";
    }
}

// Whether process pid catches the signal (its handlers are installed).
bool Catches(pid_t pid, int signal)
{
    // If the process has already gone, the file does not open, the loop reads no line and the
    // answer is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Zavex without a terminal, ended from the keyboard or by quit: the
// program closes in order and its shutdown removes the service.
TEST_F(StartupShutdown, AnInterruptOrQuitWithoutATerminalStillRemovesTheService)
{
    const std::string gui = ZAVEX_GUI;
    fs::current_path(DriverFolder());
    struct {
        int signal;
        const char* display; // nullptr: nothing chosen, output not a terminal
    } const cases[] = {{SIGINT, nullptr}, {SIGQUIT, "headless"}, {SIGINT, "headless"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", display " << (c.display ? c.display : "unset"));
        const std::string output = (m_root / "gui.out").string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The environment changes only in the child, which still inherits the private runtime
            // directory set by the fixture.
            if (c.display)
                setenv("ZAVEX_DISPLAY", c.display, 1);
            else
                unsetenv("ZAVEX_DISPLAY");
            // Standard error is opened for appending because standard output has just truncated
            // the same file; its writes then go to the end instead of over earlier output.
            if (!freopen(output.c_str(), "w", stdout) || !freopen(output.c_str(), "a", stderr))
                _exit(126);
            execl(gui.c_str(), gui.c_str(), nullptr);
            _exit(127);
        }
        // Ready once the program itself (not the fork, which has this test's
        // handlers when an earlier test made a display here) catches the
        // signal; a generous bound instead of a hang.
        auto ready = [&] {
            std::error_code error;
            return fs::equivalent(fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error), gui, error) &&
                   Catches(child, c.signal);
        };
        // At most 500 waits of 20 ms, about ten seconds.
        for (int i = 0; i < 500 && !ready(); ++i)
            usleep(20 * 1000);
        const bool isReady = ready();
        // A child that never became ready gets SIGKILL, so the waitpid below cannot block on it.
        // Readiness is asserted only after the child has been reaped, which leaves no process
        // behind on failure.
        kill(child, isReady ? c.signal : SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(isReady) << "zavexgui never set up its display";
        EXPECT_TRUE(WIFEXITED(status)) << "the signal ended it without its shutdown";
        EXPECT_FALSE(ServiceExists());
    }
}

TEST_F(StartupShutdown, ACurrentDirectoryTooLongForTheDriverPathFailsCleanly)
{
    fs::path deep = m_root;
    // Each pass adds a separator and 40 letters, 41 characters. From a root of 30 characters, five
    // passes give 235 and the sixth gives 276, which ends the loop. Many short names are used
    // because a single path component is limited to 255 bytes.
    while (deep.string().size() < 260)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    fs::current_path(deep);
    EXPECT_FALSE(theApp.InitInstance());
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't install driver Zavex : The name or path is too long. (errorcode = 206)");
    // Unlike the missing-file case, no entry exists even before ExitInstance.
    EXPECT_FALSE(ServiceExists());
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

TEST_F(StartupShutdown, AnEntryLeftByAnEarlierRunRunsTheDriverBesideTheUser)
{
    struct Leftover {
        const char* what;
        bool running;
        bool withoutImage;
    };
    const Leftover leftovers[] = {
        {"a stopped entry naming another folder's driver", false, false},
        {"a driver still running from another folder", true, false},
        {"an entry without an image", false, true},
    };
    // The two drivers differ in the call they make, 7 or 9, so the first event read from the
    // device shows which copy is running.
    const fs::path oldFolder = DriverFolderMaking("old", 7);
    const fs::path newFolder = DriverFolderMaking("new", 9);
    for (const Leftover& leftover : leftovers) {
        const std::string oldImage = (oldFolder / "ZAVEX.SYS").string();
        SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        // The result 1 also requires that the previous round removed its entry; a leftover would
        // give 0 here.
        ASSERT_EQ(CreateDriverService(manager, "ZAVEX", oldImage.c_str()), 1) << leftover.what;
        if (leftover.running) {
            ASSERT_EQ(StartDriverService(manager, "ZAVEX"), 1) << leftover.what;
        }
        CloseServiceHandle(manager);
        if (leftover.withoutImage) {
            std::ifstream in(ServiceRecordPath());
            std::string record, line;
            // Both image lines lose their value but keep their key, so "image=/a/ZAVEX.SYS"
            // becomes "image=", and other lines are copied as they are. The two prefixes are
            // tested separately because a line beginning with "win32-image=" does not begin with
            // "image=".
            while (std::getline(in, line))
                record += (line.starts_with("image=")         ? "image="
                           : line.starts_with("win32-image=") ? "win32-image="
                                                              : line) +
                          "\n";
            in.close();
            // The temporary stream is destroyed at the end of this statement, so the record is
            // written out before InitInstance runs.
            std::ofstream(ServiceRecordPath(), std::ios::trunc) << record;
        }

        fs::current_path(newFolder);
        EXPECT_TRUE(theApp.InitInstance()) << leftover.what;
        EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << leftover.what;
        ASSERT_NE(theApp.GetDeviceHandle(), nullptr) << leftover.what;
        EXPECT_EQ(FirstCallThrough(theApp.GetDeviceHandle()), 9)
            << leftover.what << ": the calls come from the new folder's driver";
        CloseMainWindow(theApp);
        // Drops boxes shown while closing, so they cannot fail the next round's check for an empty
        // list.
        zx::user32::TakeShownMessageBoxes();
        EXPECT_EQ(theApp.ExitInstance(), 0) << leftover.what;
        EXPECT_FALSE(ServiceExists()) << leftover.what;
        fs::current_path(m_root);
    }
}

TEST_F(StartupShutdown, ADriverFromAnotherFolderWhoseDeviceIsHeldIsLeftToItsHolder)
{
    const std::string oldImage = (DriverFolderMaking("old", 7) / "ZAVEX.SYS").string();
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_EQ(CreateDriverService(manager, "ZAVEX", oldImage.c_str()), 1);
    ASSERT_EQ(StartDriverService(manager, "ZAVEX"), 1);
    CloseServiceHandle(manager);
    HANDLE holder = nullptr;
    // This handle plays the other user of the device. It stays open through the failed start and
    // the read after it, and is closed last.
    ASSERT_EQ(OpenDriverDevice("ZAVEX", &holder), 1);

    fs::current_path(DriverFolderMaking("new", 9));
    EXPECT_FALSE(theApp.InitInstance());
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Can't install driver Zavex : The device or file is in use by another process. (errorcode = 32)");
    EXPECT_EQ(FirstCallThrough(holder), 7) << "the holder's capture goes on undisturbed";
    theApp.ExitInstance();
    zx::user32::TakeShownMessageBoxes();
    CloseHandle(holder);
}

TEST_F(StartupShutdown, TheProgramEndsWithAFailureStatusOnlyWhenStartUpFails)
{
    const fs::path driverFolder = DriverFolder();
    const fs::path empty = m_root / "empty";
    fs::create_directories(empty);
    struct Case {
        const char* what;
        fs::path folder;
        int status;
    };
    const Case cases[] = {{"without a driver", empty, 1}, {"beside the driver", driverFolder, 0}};
    for (const Case& c : cases) {
        // A started main window runs until something closes it: here a
        // termination signal, which closes it in order.
        const std::string command = "cd '" + c.folder.string() +
                                    "' && { ZAVEX_DISPLAY=headless '" ZAVEX_GUI
                                    "' 2>&1 & pid=$!; sleep 1; kill -TERM $pid 2>/dev/null; wait $pid; }";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512];
        std::string output;
        // Reading to end of file waits for the program as well as the shell, since both hold the
        // pipe's write end, and keeps long output from blocking them.
        while (fgets(line, sizeof line, pipe))
            output += line;
        // The shell's status is that of its last command, wait, which reports the program's own
        // exit code. Without a driver the program may end before the signal is sent; wait still
        // returns its 1, and the failed kill is ignored.
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what << "\n" << output;
        EXPECT_FALSE(ServiceExists()) << c.what;
    }
}

// A pipe, socket or device named as the document is refused before any
// wait, with the box naming it; start-up then fails in order: status 1 and
// no service left.
TEST_F(StartupShutdown, ADocumentThatIsNoRegularFileFailsStartUpAtOnce)
{
    const fs::path driverFolder = DriverFolder();
    const fs::path fifo = m_root / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& document : {fifo, fs::path("/dev/zero")}) {
        SCOPED_TRACE(document.string());
        // Bounded: a program that waits in the open is ended by the time-out
        // (status 124), which the test then reports.
        const std::string command = "cd '" + driverFolder.string() + "' && ZAVEX_DISPLAY=headless timeout -k 5 60 '" +
                                    ZAVEX_GUI + "' '" + document.string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512];
        std::string output;
        while (fgets(line, sizeof line, pipe))
            output += line;
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_NE(output.find("Can't open the file \"" + document.string() + "\": This is not a regular file"),
                  std::string::npos)
            << output;
        EXPECT_FALSE(ServiceExists());
    }
}

// A termination while the driver is still starting, before any window: the
// program is not ended by the signal but closes in order once the start has
// given up, and leaves no service.
TEST_F(StartupShutdown, ATerminationBeforeTheFirstWindowEndsStartUpInOrder)
{
    // A driver that starts and never reports ready: start-up waits for it.
    const fs::path folder = m_root / "slow";
    fs::create_directories(folder);
    const fs::path started = m_root / "started";
    std::ofstream(folder / "ZAVEX.SYS") << "#!/bin/sh\ntouch '" << started.string() << "'\nexec sleep 60\n";
    fs::permissions(folder / "ZAVEX.SYS", fs::perms::owner_all, fs::perm_options::replace);
    fs::current_path(folder);
    const std::string gui = ZAVEX_GUI;
    const std::string output = (m_root / "gui.out").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ZAVEX_DISPLAY", "headless", 1);
        setenv("ZAVEX_START_TIMEOUT_MS", "3000", 1);
        if (!freopen(output.c_str(), "w", stdout) || !freopen(output.c_str(), "a", stderr))
            _exit(126);
        execl(gui.c_str(), gui.c_str(), nullptr);
        _exit(127);
    }
    for (int i = 0; i < 1000 && !fs::exists(started); ++i)
        usleep(10 * 1000);
    const bool waiting = fs::exists(started);
    kill(child, waiting ? SIGTERM : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(waiting) << "the driver was never started";
    EXPECT_TRUE(WIFEXITED(status)) << "the signal ended the program before its shutdown";
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 1) << "the driver never answered: start-up failed";
    }
    EXPECT_FALSE(ServiceExists());
}

} // namespace
