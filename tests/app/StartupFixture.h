#pragma once
// Start-up and shutdown against the real service manager and the sim
// driver, in a private runtime directory of the test's own, on the headless
// display.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/CZavexGuiApp.h"
#include "app/DriverService.h"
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
        if (!fs::exists(kSimDriver))
            GTEST_SKIP() << "the sim driver is not built";
        char pattern[] = "/tmp/zavex-app-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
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
