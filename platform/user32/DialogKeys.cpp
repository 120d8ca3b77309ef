// The dialog keyboard: tab order, Enter, Escape and access keys.
#include <cctype>

#include "platform/user32/DialogLayout.h"
#include "platform/user32/DisplayMetrics.h"
#include "platform/user32/DialogState.h"

using namespace zx::user32;

namespace {

// Tests the control's own WS_VISIBLE bit, which is set even while the dialog around it is hidden.
// CreateHiddenDialog needs that to find the first focus before anything is shown.
bool IsTabStop(HWND control)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's control that is window or holds it.
HWND ControlHolding(const DialogState& state, HWND window)
{
    // The focus may be in a window nested inside a control, while tab order and Enter work with
    // the controls in this list.
    for (HWND control : state.controls)
        if (control == window || IsChild(control, window))
            return control;
    return nullptr;
}

// A disabled control blocks its command, but an id with no control still sends one with a null
// lParam. Escape therefore reaches a dialog that has no Cancel button.
void SendCommand(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control))
        return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// A focused push button wins over the default button. Otherwise the dialog names its default id,
// with DC_HASDEFID in the high word marking the answer as valid; without that mark IDOK is sent.
void PressEnter(HWND dialog, HWND focus, LRESULT code)
{
    if (focus && IsPushButton(code)) {
        SendMessageA(focus, BM_CLICK, 0, 0);
        return;
    }
    LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    SendCommand(dialog, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK);
}

// Finds the character after the first single ampersand, in capitals, or 0. "Save &As" gives 'A';
// in "R&&D" the pair is skipped and the result is 0.
char AccessKeyOf(HWND control)
{
    char text[256];
    int length = GetWindowTextA(control, text, sizeof text);
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i; // "&&" is a plain ampersand
    }
    return 0;
}

bool PressAccessKey(const DialogState& state, int virtualKey)
{
    // Virtual key codes of letters and digits equal their ASCII capitals, so the key can be
    // compared with AccessKeyOf directly. The range check comes first because isalnum accepts only
    // unsigned char values and EOF.
    if (virtualKey < 0 || virtualKey > 0x7F || !std::isalnum(virtualKey))
        return false;
    char wanted = static_cast<char>(std::toupper(virtualKey));
    for (HWND control : state.controls) {
        if (!IsTabStop(control) || !IsPushButton(SendMessageA(control, WM_GETDLGCODE, 0, 0)))
            continue;
        if (AccessKeyOf(control) == wanted) {
            SendMessageA(control, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

// TRUE when the key was a dialog key and has been acted on.
bool HandleDialogKey(HWND dialog, const DialogState& state, MSG* msg)
{
    HWND focus = msg->hwnd;
    // The control gets the whole message along with the question, so its answer can depend on the
    // key.
    LRESULT code = focus ? SendMessageA(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    if (code & DLGC_WANTALLKEYS)
        return false;
    int key = static_cast<int>(msg->wParam);
    // With Alt held, DLGC_WANTCHARS does not matter: the access key works even from a control that
    // takes typed text.
    if (msg->message == WM_SYSKEYDOWN)
        return PressAccessKey(state, key);
    switch (key) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (HWND next = GetNextDlgTabItem(dialog, ControlHolding(state, focus), back)) {
            SetFocus(next);
            BringControlOnScreen(dialog, next);
        }
        return true;
    }
    case VK_ESCAPE:
        SendCommand(dialog, IDCANCEL);
        return true;
    case VK_RETURN:
        PressEnter(dialog, ControlHolding(state, focus), code);
        return true;
    default:
        // A letter without Alt presses a button only if the focused control does not take
        // characters; otherwise it must reach that control as typing.
        return !(code & DLGC_WANTCHARS) && PressAccessKey(state, key);
    }
}

} // namespace

BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    // The shared pointer keeps the state alive through this call, even if a command or click sent
    // below destroys the dialog.
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state || !msg || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && HandleDialogKey(dialog, *state, msg))
        return TRUE;
    // Keys not acted on and all other messages for the dialog are dispatched here, so after TRUE
    // the caller must not dispatch the message again.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

// Returns `control` itself when no control is a tab stop, which is null if none was given.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND>& controls = state->controls;
    const std::size_t n = controls.size();
    std::size_t start = n; // none given: begin at the first (or last) one
    for (std::size_t i = 0; i < n; ++i)
        if (controls[i] == control)
            start = i;
    // The search wraps around and tries the starting control last. With five controls, forward
    // from index 4 goes to (4 + 1) % 5 = 0, and back from index 0 to (0 + 5 - 1) % 5 = 4. Adding n
    // before subtracting keeps the unsigned index from going below zero.
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t i =
            start == n ? (previous ? n - step : step - 1) : (previous ? (start + n - step) % n : (start + step) % n);
        if (IsTabStop(controls[i]))
            return controls[i];
    }
    return control;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!rect || !FindDialogState(dialog)) {
        SetLastError(rect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = DialogUnitsToPixels(*rect, DisplayDialogBaseUnits());
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    const DialogBaseUnits base = DisplayDialogBaseUnits();
    return MAKELONG(base.baseX, base.baseY);
}
