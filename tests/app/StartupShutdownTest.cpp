// Start-up and shutdown of the whole application: driver, document
// template, main window, and the service gone afterwards.
#include <sys/wait.h>

#include "tests/app/StartupFixture.h"

CZavexGuiApp theApp;

namespace {

namespace fs = std::filesystem;
using StartupShutdown = zavex_test::StartupFixture;

TEST_F(StartupShutdown, FromTheDriversFolderStartsAndShutdownRemovesEverything)
{
    fs::current_path(DriverFolder());
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_NE(theApp.GetDeviceHandle(), nullptr);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
    EXPECT_TRUE(ServiceExists());
    EXPECT_FALSE(DeviceExists()) << "the open handle is exclusive";
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(theApp.m_pMainWnd->IsWindowVisible());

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

    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(ServiceExists());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << "deleting a never-started service is no failure";
}

TEST_F(StartupShutdown, AnEntryAndARunningDriverFromAnEarlierRunAreReused)
{
    fs::path folder = DriverFolder();
    std::string driverPath = (folder / "ZAVEX.SYS").string();
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_EQ(CreateDriverService(manager, "ZAVEX", driverPath.c_str()), 1);
    ASSERT_EQ(StartDriverService(manager, "ZAVEX"), 1);
    EXPECT_EQ(CreateDriverService(manager, "ZAVEX", driverPath.c_str()), 0);
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_EXISTS);
    EXPECT_EQ(StartDriverService(manager, "ZAVEX"), 1) << "already running counts as started";
    CloseServiceHandle(manager);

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
        HANDLE device = nullptr;
        int installed = InstallDriver("ZAVEX", "ZAVEX.SYS", &device);
        DWORD error = GetLastError();
        int unloaded = UnloadDriver("ZAVEX");
        _exit(installed == 0 && error == ERROR_SHARING_VIOLATION && unloaded == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The first one's device still answers.
    BYTE reply[2048];
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(theApp.GetDeviceHandle(), 0x8F000004, nullptr, 0, reply, sizeof reply, &returned,
                                nullptr));

    CloseMainWindow(theApp);
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(ServiceExists());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

TEST_F(StartupShutdown, ACurrentDirectoryTooLongForTheDriverPathFailsCleanly)
{
    fs::path deep = m_root;
    while (deep.string().size() < 260)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    fs::current_path(deep);
    EXPECT_FALSE(theApp.InitInstance());
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't install driver Zavex : The name or path is too long. (errorcode = 206)");
    EXPECT_FALSE(ServiceExists());
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

} // namespace
