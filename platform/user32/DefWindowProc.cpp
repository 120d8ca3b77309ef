#include <cctype>
#include <utility>

#include "platform/display/Display.h"
#include "platform/user32/OnTheDesktop.h"
#include "platform/user32/FrameEdges.h"
#include "platform/user32/MoveSize.h"
#include "platform/user32/NonClient.h"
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

HWND RootOf(HWND window)
{
    auto lock = Lock();
    Window* w = TopLevelOf(Find(window));
    return w ? w->handle : nullptr;
}

// The main window's caption is the screen's title too, where it has one.
void ShowCaptionAsTitle(HWND window)
{
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w || w->parent || w->owner || (w->style & WS_CAPTION) != WS_CAPTION)
            return;
    }
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)), '\0');
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()) + 1);
    zx::display::CurrentDisplay().setTitle(text);
}

// The caption again, in the colours of the window's new state; the client
// area stays as it is.
void InvalidateCaption(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w || w->client.top == 0)
        return;
    InvalidateWindowPartLocked(*w, RECT{0, 0, w->rect.right - w->rect.left, w->client.top}, false);
}

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lParam)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case SC_KEYMENU:
        // Alt with a letter opens the bar's popup marked with it; Alt with
        // the space bar (or a window without a bar) the system menu.
        if (lParam == ' ' || !GetMenu(window)) {
            if (lParam == ' ' || lParam == 0)
                TrackSystemMenu(window, true);
            return 0;
        }
        if (lParam == 0) {
            TrackMenuBar(window, -1, true);
            return 0;
        }
        if (auto items = MenuItemsOf(GetMenu(window))) {
            std::vector<int> rows =
                RowsWithAccessKey(*items, static_cast<char>(std::tolower(static_cast<int>(lParam))));
            if (!rows.empty())
                TrackMenuBar(window, rows.front(), true);
            else
                MessageBeep(0);
        }
        return 0;
    case SC_MOVE:
    case SC_SIZE:
        RunMoveSizeLoop(window, command, PointOf(lParam));
        return 0;
    case SC_MINIMIZE:
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(window, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(window, SW_RESTORE);
        return 0;
    default:
        return 0;
    }
}

// Keys DefWindowProc turns into menu and window commands of the top-level
// window: F10 (and Alt pressed alone, where a display tells it), Alt with a
// letter, Alt+F4.
LRESULT SystemKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND root = RootOf(window);
    if (!root)
        return 0;
    if ((message == WM_SYSKEYDOWN || message == WM_KEYDOWN) && wParam == VK_F10 && !(GetKeyState(VK_SHIFT) < 0) &&
        !(GetKeyState(VK_CONTROL) < 0)) {
        SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) {
        SendMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (message == WM_SYSCHAR && wParam != VK_RETURN && wParam != VK_ESCAPE && wParam != VK_TAB) {
        SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    }
    (void)lParam;
    return 0;
}

// A double click on the caption of a window that can maximise toggles it.
// A double click on the caption maximises or restores; on a scroll bar it
// is one more press (quick clicks on an arrow each step).
LRESULT NonClientDoubleClick(HWND window, LRESULT hit, LPARAM lParam)
{
    if (hit == HTHSCROLL || hit == HTVSCROLL)
        return NonClientButton(window, WM_NCLBUTTONDOWN, hit, PointOf(lParam));
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    if (hit != HTCAPTION || !(style & WS_MAXIMIZEBOX) || (style & WS_CHILD))
        return 0;
    SendMessageA(window, WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    return 0;
}

// The frame's own pointer: a two-way arrow over its sizing edges.
void ShowPointerForHit(LRESULT hit) { zx::display::CurrentDisplay().showPointer(PointerForHit(hit)); }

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
        ShowCaptionAsTitle(window);
        return TRUE;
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
        // Always the whole client: a child over the part to paint is not
        // sure to paint it again (one that was drawn while a menu covered
        // it has nothing left to paint).
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_NCCALCSIZE:
        return NonClientCalcSize(window, wParam, lParam);
    case WM_NCHITTEST:
        return NonClientHitTest(window, PointOf(lParam));
    case WM_NCPAINT:
        PaintFrame(window);
        return 0;
    case WM_NCACTIVATE:
        // Only where edges show does an inactive caption look different.
        if (DisplayShowsEdges())
            InvalidateCaption(window);
        return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        return NonClientButton(window, message, static_cast<LRESULT>(wParam), PointOf(lParam));
    case WM_NCLBUTTONDBLCLK:
        return NonClientDoubleClick(window, static_cast<LRESULT>(wParam), lParam);
    case WM_NCMOUSEMOVE:
        // A window that says nothing of the pointer shows what its frame offers.
        ShowPointerForHit(static_cast<LRESULT>(wParam));
        return 0;
    case WM_SETCURSOR:
        ShowPointerForHit(static_cast<LRESULT>(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)))));
        return TRUE;
    case WM_MOUSEMOVE:
        zx::display::CurrentDisplay().showPointer(zx::display::Display::Pointer::Arrow);
        [[fallthrough]];
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        TrackCloseBox(window, message, lParam);
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(window, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
        return SystemKey(window, message, wParam, lParam);
    case WM_SETICON: {
        HICON previous = nullptr;
        {
            auto lock = Lock();
            Window* w = Find(window);
            if (!w)
                return 0;
            previous = std::exchange(w->icon, reinterpret_cast<HICON>(lParam));
        }
        PublishDesktopWindows();
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
        auto lock = Lock();
        Window* w = Find(window);
        return w ? reinterpret_cast<LRESULT>(w->icon) : 0;
    }
    case WM_SETTEXT: {
        LRESULT result = DefaultText(window, message, wParam, lParam);
        // The caption shows the text.
        if ((GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        ShowCaptionAsTitle(window);
        PublishDesktopWindows();
        return result;
    }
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
