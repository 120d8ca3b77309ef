// Modal dialogs: the owner is disabled, the dialog's loop runs until
// EndDialog, and the owner is enabled again before the dialog goes, so
// that the owner gets the activation back.
#include <string_view>

#include "platform/user32/DialogState.h"

using namespace zx::user32;

namespace {

struct LoopEnd {
    bool quit = false;
    int quitCode = 0;
};

LoopEnd RunDialogLoop(HWND dialog, const DialogState& state)
{
    LoopEnd end;
    while (!state.ended && IsWindow(dialog)) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            end.quit = true;
            end.quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return end;
}

} // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND top = TopLevelWindowOf(owner);
    HWND previousFocus = GetFocus();
    CreatedDialog created = CreateHiddenDialog(dialogTemplate, top, proc, param);
    if (!created.dialog)
        return -1;
    HWND dialog = created.dialog;
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state) {
        DestroyWindow(dialog);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    bool disabled = top && IsWindowEnabled(top);
    if (disabled)
        EnableWindow(top, FALSE);
    LoopEnd end;
    if (!state->ended) {
        ShowWindow(dialog, SW_SHOW);
        if (created.setFocus && created.firstFocus && IsWindow(created.firstFocus))
            SetFocus(created.firstFocus);
        end = RunDialogLoop(dialog, *state);
    }
    // A quit request closes the dialog as Cancel would: nothing confirmed.
    INT_PTR result = state->ended ? state->result : IDCANCEL;
    if (disabled && IsWindow(top))
        EnableWindow(top, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (previousFocus && IsWindow(previousFocus))
        SetFocus(previousFocus);
    else if (top && IsWindow(top))
        SetFocus(top);
    if (end.quit)
        PostQuitMessage(end.quitCode);
    return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    LPCDLGTEMPLATEA found = FindDialogTemplate(templateName);
    return found ? DialogBoxIndirectParamA(instance, found, owner, proc, param) : -1;
}

namespace {

bool IsDialogWindow(HWND window)
{
    char name[sizeof WC_DIALOGA + 1];
    return GetClassNameA(window, name, sizeof name) > 0 && std::string_view(name) == WC_DIALOGA;
}

} // namespace

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    if (GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId()) {
        // The dialog's state is its own thread's alone (a ControlState), so
        // the request is posted there: the caller never waits for a busy
        // dialog, and the post wakes its modal loop, which ends it.
        if (!IsDialogWindow(dialog)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        return PostMessageA(dialog, kEndDialogRequest, 0, static_cast<LPARAM>(result));
    }
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->result = result;
    state->ended = true;
    ShowWindow(dialog, SW_HIDE);
    // Wakes the loop when this runs inside its wait (a message sent by
    // another thread).
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}
