#pragma once
// Start-up and shutdown against the real service manager and the sim
// driver, in a private runtime directory of the test's own, on the headless
// display.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>
#include <string>

#include "app/CZavexGuiApp.h"
#include "capture/DriverService.h"
#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/user32/extensions.h"
#include "platform/windows.h"

namespace zavex_test {

namespace fs = std::filesystem;

inline const bool kStartupHeadless = [] {
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    return true;
}();

inline const fs::path kSimDriver = fs::path(ZAVEX_SIM_DRIVER_DIR) / "ZAVEX.SYS";

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The build always makes the sim driver: its absence is a fault, not a reason to skip.
        ASSERT_TRUE(fs::exists(kSimDriver)) << "the sim driver was not built";
        std::string pattern = (fs::temp_directory_path() / "zavex-app-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        setenv("ZAVEX_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        m_savedDirectory = fs::current_path();
        zx::user32::TakeShownMessageBoxes();
    }

    void TearDown() override
    {
        if (m_root.empty())
            return;
        fs::current_path(m_savedDirectory);
        // Whatever a failing test left running goes with the directory.
        UnloadDriver("ZAVEX");
        unsetenv("ZAVEX_RUNTIME_DIR");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A folder holding a copy of the sim driver (and its symbols), as a user
    // would start Zavex from.
    fs::path DriverFolder()
    {
        fs::path folder = m_root / "driver";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(kSimDriver.parent_path()))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        return folder;
    }

    // A copy of the sim driver whose workload is only the given call, so a
    // row tells which folder's driver made it.
    fs::path DriverFolderMaking(const std::string& name, WORD call)
    {
        fs::path folder = m_root / name;
        fs::create_directories(folder);
        fs::copy_file(kSimDriver, folder / "ZAVEX.SYS", fs::copy_options::overwrite_existing);
        std::ofstream(folder / "zavex-sim.script") << "call " << call << "\nsleep 5\n";
        return folder;
    }

    // The call number of the first event the device delivers for a watched id.
    static int FirstCallThrough(HANDLE device)
    {
        const WORD ids[] = {4242};
        BYTE message[8];
        const DWORD length = static_cast<DWORD>(EncodeProcessListMessage(ids, message));
        DWORD bytes = 0;
        if (!DeviceIoControl(device, IOCTL_ZAVEX_SET_PROCESS_LIST, message, length, nullptr, 0, &bytes, nullptr) ||
            !DeviceIoControl(device, IOCTL_ZAVEX_APPLY_PROCESS_LIST, nullptr, 0, nullptr, 0, &bytes, nullptr))
            return -1;
        std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
        for (int i = 0; i < 5000; ++i) {
            if (!DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(),
                                 static_cast<DWORD>(batch.size()), &bytes, nullptr))
                return -1;
            if (EventBatchCount(std::span(batch).first(bytes)) > 0)
                return DecodeEventRecord(std::span(batch).first(bytes), 0).callNumber;
            usleep(1000);
        }
        return -1;
    }

    fs::path ServiceRecordPath() const { return m_root / "run" / "services" / "ZAVEX.service"; }

    static bool ServiceExists()
    {
        SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        SC_HANDLE service = OpenServiceA(manager, "ZAVEX", SERVICE_ALL_ACCESS);
        if (service)
            CloseServiceHandle(service);
        CloseServiceHandle(manager);
        return service != nullptr;
    }

    static bool DeviceExists() { return OpenDriverDevice("ZAVEX", nullptr) == 1; }

    // Closes the main window as its close box does and serves what follows,
    // up to the quit message its destruction posts.
    static void CloseMainWindow(CWinApp& app)
    {
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
            DispatchMessageA(&msg);
    }

    fs::path m_root;
    fs::path m_savedDirectory;
};

} // namespace zavex_test
