// A window on the terminal display for the tmux test: it shows its screen
// size, a highlighted row and the last key pressed with the modifiers
// GetKeyState saw, and on keys quits (q), aborts (a), crashes (s), shows a
// message box (m) or sets the terminal's title (t). It writes its pid to
// the file named by its argument, so the test can signal it; with a second
// argument "box-at-exit" it shows a failure box after its window is gone,
// as a failed shutdown does.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/display/Display.h"
#include "platform/user32/user32.h"

namespace {

std::string g_status = "ready";

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        // The size in characters of the display's font: the terminal's
        // cells. The window fills the screen: its size, caption included.
        TEXTMETRICA font{};
        GetTextMetricsA(dc, &font);
        RECT frame;
        GetWindowRect(window, &frame);
        char title[64];
        std::snprintf(title, sizeof title, "ZAVEX PROBE %ldx%ld", static_cast<long>(frame.right / font.tmAveCharWidth),
                      static_cast<long>(frame.bottom / font.tmHeight));
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 0, 0, title, static_cast<int>(std::string(title).size()));
        RECT bar{0, 32, client.right, 48};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawTextA(dc, "a selected row that is far too long for its column", -1, &bar,
                  DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TextOutA(dc, 0, 64, g_status.c_str(), static_cast<int>(g_status.size()));
        EndPaint(window, &ps);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        char key[48];
        std::snprintf(key, sizeof key, "key %02X%s%s%s", static_cast<unsigned>(wParam),
                      GetKeyState(VK_CONTROL) < 0 ? " ctrl" : "", GetKeyState(VK_SHIFT) < 0 ? " shift" : "",
                      GetKeyState(VK_MENU) < 0 ? " alt" : "");
        g_status = key;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_CHAR:
        switch (static_cast<char>(wParam)) {
        case 'q':
            DestroyWindow(window);
            break;
        case 'a':
            std::abort();
        case 's':
            std::raise(SIGSEGV);
            break;
        case 't': // the caption of the main window is the terminal's title
            SetWindowTextA(window, "Zavex probe\x1b]2;injected\x07");
            break;
        case 'e': // a failure box's text, longer than the box's old fixed width
            MessageBoxA(window, "Can't install driver Zavex : Access is denied. (errorcode = 5)", "Zavex",
                        MB_OK | MB_ICONEXCLAMATION);
            g_status = "box closed";
            InvalidateRect(window, nullptr, TRUE);
            break;
        case 'm':
            MessageBoxA(window, "Probe message", "Zavex", MB_OK | MB_ICONEXCLAMATION);
            g_status = "box closed";
            InvalidateRect(window, nullptr, TRUE);
            break;
        default:
            break;
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        if (FILE* f = std::fopen(argv[1], "w")) {
            std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
            std::fclose(f);
        }
    WNDCLASSA c{};
    c.lpfnWndProc = ProbeProc;
    c.lpszClassName = "Probe";
    RegisterClassA(&c);
    HWND window = CreateWindowExA(0, "Probe", "Probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (argc > 2 && std::string(argv[2]) == "box-at-exit")
        MessageBoxA(nullptr, "Can't unload driver Zavex : Probe failure", "Zavex", MB_OK | MB_ICONEXCLAMATION);
    return static_cast<int>(msg.wParam);
}
