#include <string>

#include "platform/afx/CWinApp.h"
#include "platform/kernel32/Resources.h"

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
    // ExitInstance runs after a failed start-up too, so that it can undo
    // whatever the attempt left behind.
    if (app->InitInstance())
        app->Run();
    return app->ExitInstance();
}
