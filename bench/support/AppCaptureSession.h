#pragma once
// Zavex's whole application on the headless display, as benchmarks of what
// a user sees during a capture need it: started from a folder of its own
// holding a copy of the sim driver and the benchmark's script, capturing one
// watched id, its user-interface thread running the application's own
// message loop. The benchmark's thread plays the user.
#include <pthread.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/CMainFrame.h"
#include "app/CZavexGuiApp.h"
#include "trace/CZavexGuiView.h"

namespace zavex_bench {

class AppCaptureSession {
public:
    // Needs the sim driver's folder of the build; the application object is
    // the benchmark's own.
    explicit AppCaptureSession(std::filesystem::path simFolder) : m_simFolder(std::move(simFolder)) {}
    AppCaptureSession(const AppCaptureSession&) = delete;
    AppCaptureSession& operator=(const AppCaptureSession&) = delete;

    ~AppCaptureSession()
    {
        if (m_ui.joinable()) {
            if (m_ready)
                ::PostMessageA(app().m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
            m_ui.join();
        }
        if (m_root.empty())
            return;
        std::filesystem::current_path(m_root);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Start-up and Start; false when either failed.
    bool start(const std::string& prefix, const std::string& script, WORD id, const char* name)
    {
        namespace fs = std::filesystem;
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        m_root = pattern;
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("ZAVEX_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        fs::create_directories(m_root / "driver");
        for (const auto& entry : fs::directory_iterator(m_simFolder))
            if (entry.is_regular_file() && entry.path().filename() != "zavex-sim.script")
                fs::copy_file(entry.path(), m_root / "driver" / entry.path().filename());
        std::ofstream(m_root / "driver" / "zavex-sim.script") << script;
        fs::current_path(m_root / "driver");

        m_ui = std::thread([this, id, name] { runApplication(id, name); });
        while (!m_ready && !m_failed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_ready;
    }

    CMainFrame& frame() { return *static_cast<CMainFrame*>(app().m_pMainWnd); }
    CZavexGuiView& view() { return *static_cast<CZavexGuiView*>(frame().GetActiveView()); }
    HANDLE device() { return app().GetDeviceHandle(); }
    // Processor time the user-interface thread has used so far.
    double uiCpuSeconds() const
    {
        timespec t{};
        clock_gettime(m_uiClock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }

private:
    static CZavexGuiApp& app() { return *static_cast<CZavexGuiApp*>(AfxGetApp()); }

    // The user-interface thread: start-up, the capture, the message loop
    // until the main window closes, shutdown.
    void runApplication(WORD id, const char* name)
    {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        m_uiClock = clock;
        if (!app().InitInstance()) {
            app().ExitInstance();
            m_failed = true;
            return;
        }
        ProcessNameMap names;
        names.SetAt(id, name);
        view().m_processNames.ReplaceAll(std::move(names));
        view().m_selectedPids.Add(id);
        view().OnTraceStart();
        m_ready = true;
        app().Run();
        app().ExitInstance();
    }

    std::filesystem::path m_simFolder;
    std::filesystem::path m_root;
    std::thread m_ui;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_failed{false};
    std::atomic<clockid_t> m_uiClock{0};
};

} // namespace zavex_bench
