#include <string>

#include "platform/afx/CWinApp.h"
#include "platform/kernel32/Resources.h"
#include "platform/user32/extensions.h"

namespace {
// The string the framework takes the application's title from.
constexpr WORD AFX_IDS_APP_TITLE = 0xE000;
} // namespace

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    app->m_arguments.assign(argv, argv + (argc > 0 ? argc : 0));
    if (!app->m_arguments.empty()) {
        const std::string& path = app->m_arguments.front();
        size_t slash = path.find_last_of("/\\");
        app->m_exeName = slash == std::string::npos ? path : path.substr(slash + 1);
        app->m_pszExeName = app->m_exeName.c_str();
    }
    if (const char* title = zx::res::FindString(AFX_IDS_APP_TITLE); !app->m_bNameGiven && title && *title)
        app->m_pszAppName = title;
    // Start-up may install a driver before it makes a window: a close asked
    // for meanwhile (a signal) must find a queue and a display that hear it,
    // so that it ends start-up in order instead of the process.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    zx::user32::ConnectDisplay();
    // ExitInstance runs after a failed start-up too, so that it can undo
    // whatever the attempt left behind.
    if (app->InitInstance())
        app->Run();
    return app->ExitInstance();
}
