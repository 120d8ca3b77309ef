#pragma once
// A plain dialog for the tests: a template with three push buttons, a
// field that takes characters, a disabled and a non-tab-stop button; a
// DLGPROC that logs WM_INITDIALOG and WM_COMMAND and ends the dialog on
// IDOK and IDCANCEL; and a script whose steps run inside the modal loop
// when the queue is quiet (a timer comes after input and paint).
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/windows.h"
#include "tests/support/HeadlessDisplay.h"

namespace dialog_test {

constexpr int kFieldId = 10;
constexpr int kRefreshId = 3;
constexpr int kDisabledId = 4;
constexpr int kNoStopId = 5;
constexpr UINT kEndFromThread = WM_APP + 1;

inline constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
inline const zx::res::DialogItem kItems[] = {
    {"BUTTON", "OK", IDOK, kButton | BS_DEFPUSHBUTTON, 0, 169, 7, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton | BS_PUSHBUTTON, 0, 169, 24, 50, 14},
    {"TestField", "", kFieldId, kButton | WS_BORDER, 0, 7, 7, 152, 119},
    {"BUTTON", "Off", kDisabledId, kButton | WS_DISABLED, 0, 169, 41, 50, 14},
    {"BUTTON", "&Refresh", kRefreshId, kButton, 0, 169, 75, 50, 14},
    {"BUTTON", "Plain", kNoStopId, WS_CHILD | WS_VISIBLE, 0, 169, 92, 50, 14},
};
inline const zx::res::Dialog kTemplate{
    1, "Test dialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, "MS Sans Serif", 8, 0, 0, 226, 133, kItems};

struct Command {
    int id;
    int code;
    bool fromControl; // lParam is the control with that id
    friend bool operator==(const Command&, const Command&) = default;
};

struct Log {
    std::vector<Command> commands;
    std::vector<std::string> fieldKeys; // "down N" and "char C" the field received
    HWND initFocus = nullptr;
    LPARAM initParam = 0;
    LRESULT fieldCode = DLGC_WANTCHARS;
    std::vector<std::function<void(HWND)>> steps;
    std::size_t next = 0;
    int idleTicks = 0;
};

inline Log& TheLog()
{
    static Log log;
    return log;
}

inline LRESULT CALLBACK FieldProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    switch (m) {
    case WM_GETDLGCODE:
        return TheLog().fieldCode;
    case WM_KEYDOWN:
        TheLog().fieldKeys.push_back("down " + std::to_string(wp));
        return 0;
    case WM_CHAR:
        TheLog().fieldKeys.push_back(std::string("char ") + static_cast<char>(wp));
        return 0;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

inline INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Log& log = TheLog();
    switch (message) {
    case WM_INITDIALOG:
        log.initFocus = reinterpret_cast<HWND>(wParam);
        log.initParam = lParam;
        SetTimer(dialog, 1, 5, nullptr);
        return TRUE;
    case WM_TIMER:
        if (log.next < log.steps.size())
            log.steps[log.next++](dialog);
        else if (++log.idleTicks > 400)
            EndDialog(dialog, -2);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        log.commands.push_back({id, HIWORD(wParam), reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, id)});
        if (id == IDOK || id == IDCANCEL)
            EndDialog(dialog, id);
        return TRUE;
    }
    case kEndFromThread:
        EndDialog(dialog, static_cast<INT_PTR>(wParam));
        return 55;
    default:
        return FALSE;
    }
}

inline void RegisterField()
{
    static bool once = [] {
        WNDCLASSA c{};
        c.lpfnWndProc = FieldProc;
        c.lpszClassName = "TestField";
        RegisterClassA(&c);
        return true;
    }();
    (void)once;
}

// Runs the test dialog with the steps; the log starts empty.
inline INT_PTR RunDialog(std::vector<std::function<void(HWND)>> steps, HWND owner = nullptr,
                         const zx::res::Dialog& dialogTemplate = kTemplate, LPARAM param = 0)
{
    RegisterField();
    TheLog() = Log{};
    TheLog().steps = std::move(steps);
    return DialogBoxIndirectParamA(nullptr, &dialogTemplate, owner, TestDialogProc, param);
}

// A key down is delivered as a press, its release following, as the terminal does.
inline void Deliver(const zx::display::InputEvent& e)
{
    if (const auto* press = std::get_if<zx::display::KeyDownEvent>(&e))
        zx::display::CurrentDisplay().deliverKeyPress(*press);
    else
        zx::display::CurrentDisplay().deliver(e);
}

inline zx::display::InputEvent KeyEvent(int virtualKey, char character = 0, bool shift = false, bool alt = false)
{
    return zx::display::KeyDown(virtualKey, character, {.shift = shift, .alt = alt});
}

inline zx::display::InputEvent MouseEvent(zx::display::MouseAction action, POINT screen)
{
    return zx::display::Mouse(action, zx::display::MouseButton::Left, screen.x, screen.y);
}

// The centre of a control, in screen coordinates.
inline POINT CentreOf(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace dialog_test
