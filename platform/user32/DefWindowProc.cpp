#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace zx::user32 {
LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace {

HBRUSH ClassBackground(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    return w ? w->windowClass->info.hbrBackground : nullptr;
}

} // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        if (lParam) {
            auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (create->lpszName)
                DefaultText(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(create->lpszName));
        }
        return TRUE;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefaultText(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBackground(window);
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != window && !IsChild(window, focus))
                SetFocus(window);
        }
        return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Unhandled, they go on to the parent.
        if (HWND parent = GetParent(window); parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            return SendMessageA(parent, message, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetStockObject(SYSTEM_FONT));
    default:
        return 0;
    }
}
