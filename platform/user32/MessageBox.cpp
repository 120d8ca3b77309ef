#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/user32/user32.h"

namespace zx::user32 {
namespace {

std::mutex g_shownMutex;
std::vector<std::string> g_shown;

void RecordShown(LPCSTR text)
{
    std::lock_guard lock(g_shownMutex);
    g_shown.emplace_back(text ? text : "");
}

int DefaultButton(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
    case MB_RETRYCANCEL:
        return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDCANCEL : IDRETRY;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

} // namespace

std::vector<std::string> TakeShownMessageBoxes()
{
    std::lock_guard lock(g_shownMutex);
    return std::exchange(g_shown, {});
}

} // namespace zx::user32

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    zx::user32::RecordShown(text);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
    return zx::user32::DefaultButton(type);
}
