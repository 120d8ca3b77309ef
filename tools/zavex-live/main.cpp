// zavex-live: a development aid, not part of Zavex. It installs the driver
// from the current folder exactly as Zavex does, puts the trace view on the
// whole terminal and captures the processes named on the command line (or a
// small workload it starts itself), until the main window arrives.
//
//   cd build/sim && ../bin/zavex-live [PID...]     simulated calls
//   cd build/bin && sudo ./zavex-live [PID...]     real calls (root)
//
// Keys: s Start, t Stop, f Process filter, c Clear, a Auto Scroll, q quit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/CZavexGuiApp.h"
#include "platform/afx/CDC.h"
#include "res/resource.h"
#include "trace/CZavexGuiView.h"

namespace {

constexpr int kStatusHeight = 16; // one terminal row

CString ProcessName(DWORD pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return CString(name.c_str());
}

// A process id the driver can watch (1 to 65535), or 0.
DWORD ParseProcessId(const std::string& text)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value == 0 || value > 0xFFFF) {
        std::fprintf(stderr, "zavex-live: ignoring '%s': not a process id of 1 to 65535\n", text.c_str());
        return 0;
    }
    return static_cast<DWORD>(value);
}

// A shell loop that makes a handful of calls every 50 ms.
pid_t StartWorkload()
{
    pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", "while :; do cat /proc/loadavg >/dev/null; sleep 0.05; done", nullptr);
        _exit(127);
    }
    return child;
}

class CLiveFrame : public CWnd {
public:
    CZavexGuiView* m_pView = nullptr;
    CString m_strStatus;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_CHAR || m_pView == nullptr)
            return FALSE;
        switch (pMsg->wParam) {
        case 's': m_pView->SendMessage(WM_COMMAND, ID_TRACE_START); break;
        case 't': m_pView->SendMessage(WM_COMMAND, ID_TRACE_STOP); break;
        case 'f': m_pView->SendMessage(WM_COMMAND, ID_TRACE_FILTER); break;
        case 'c': m_pView->SendMessage(WM_COMMAND, ID_TRACE_CLEAR); break;
        case 'a': m_pView->SendMessage(WM_COMMAND, ID_VIEW_AUTOSCROLL); break;
        case 'q': PostMessage(WM_CLOSE); break;
        default: return FALSE;
        }
        Invalidate();
        return TRUE;
    }

protected:
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        if (m_pView != nullptr)
            m_pView->MoveWindow(0, 0, cx, cy > kStatusHeight ? cy - kStatusHeight : 0);
    }
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CRect status(0, client.bottom - kStatusHeight, client.right, client.bottom);
        dc.FillSolidRect(&status, GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        CString text = m_strStatus;
        text += m_pView && m_pView->IsCaptureRunning() ? "  [capturing]" : "  [stopped]";
        text += m_pView && m_pView->m_bAutoScroll.load() ? "  auto scroll" : "";
        dc.DrawText(text, &status, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    afx_msg void OnClose() { DestroyWindow(); }
    void PostNcDestroy() override { PostQuitMessage(0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLiveFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class CLiveApp : public CZavexGuiApp {
protected:
    BOOL InitMainWindow() override
    {
        std::vector<DWORD> pids;
        for (std::size_t i = 1; i < GetArguments().size(); ++i)
            if (DWORD pid = ParseProcessId(GetArguments()[i]))
                pids.push_back(pid);
        if (pids.empty()) {
            m_workload = StartWorkload();
            pids.push_back(static_cast<DWORD>(m_workload));
        }

        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        m_frame.CreateEx(0, nullptr, "Zavex", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
        auto* view = new CZavexGuiView; // deletes itself with its window
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height - kStatusHeight), &m_frame,
                     1);
        view->OnInitialUpdate();
        ProcessNameMap names;
        for (DWORD pid : pids) {
            names.SetAt(pid, ProcessName(pid));
            view->m_selectedPids.Add(static_cast<WORD>(pid));
        }
        view->m_processNames.ReplaceAll(std::move(names));
        m_frame.m_pView = view;
        m_frame.m_strStatus = "s Start  t Stop  f Filter  c Clear  a Auto Scroll  q Quit";
        view->SetFocus();
        m_pMainWnd = &m_frame;
        return TRUE;
    }

    int ExitInstance() override
    {
        if (m_workload > 0) {
            kill(m_workload, SIGTERM);
            waitpid(m_workload, nullptr, 0);
        }
        return CZavexGuiApp::ExitInstance();
    }

private:
    CLiveFrame m_frame;
    pid_t m_workload = 0;
};

CLiveApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
